#pragma once
// The navigation mesh of the running engine: sampling, areas, and the surface that builds it.
//
// One mesh exists per engine (an engine service, destroyed with the engine). A NavMeshSurface
// builds it before its first frame, i.e. when its scene or level has been loaded; building again
// replaces it and puts every enabled agent back on the new mesh.

#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    /// Bit of the area the point lies in.
    int mask = 0;
};

class NavMesh {
public:
    static constexpr int kAllAreas = -1;
    static constexpr const char* kWalkable = "Walkable";

    /// The nearest point of the mesh to `point` within `maxDistance`, in one of the areas of
    /// `areaMask` (bit n is area n). None when there is no mesh or no such point.
    static std::optional<NavMeshHit> samplePosition(const Vector3& point, float maxDistance, int areaMask = kAllAreas);
    /// Area number of a name: "Walkable" 0, "Not Walkable" 1, "Jump" 2; -1 for other names.
    static int getAreaFromName(const std::string& name);
    /// True once a mesh has been built.
    static bool hasMesh();
};

/// Builds the navigation mesh from the static geometry of its scene: every enabled non-trigger
/// collider without a rigid body on a layer of `layerMask`. Geometry on a layer of
/// `obstacleLayers` (buildings) blocks the mesh but is never walkable itself. Spheres and
/// capsules count as their bounding boxes.
class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// Steepest walkable slope, degrees.
    float maxSlope = 45.0f;
    /// Highest step an agent climbs.
    float stepHeight = 0.4f;
    /// Layers whose colliders take part (all by default).
    int layerMask = -1;
    /// Layers whose colliders only carve the mesh (none by default).
    int obstacleLayers = 0;

    void start() override { buildNavMesh(); }
    /// Builds now and logs the time it took; returns false (logged) when nothing walkable was found.
    bool buildNavMesh();

    ENGINE_REFLECT(NavMeshSurface, "engine.NavMeshSurface", engine::Component, agentRadius, agentHeight, maxSlope,
                   stepHeight, layerMask, obstacleLayers)
};

}  // namespace engine
