#pragma once
// The Detour mesh, query and crowd behind NavMesh and NavAgent: one per engine, an engine
// service. Internal to engine/nav.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

/// Triangles in world space, three vertices each, with a walkable flag per triangle.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> walkable;
    /// Solid volumes (buildings) that no agent may stand in: a convex footprint in XZ, four
    /// corners in order, between two heights.
    struct Obstacle {
        std::vector<Vector3> footprint;
        float minY = 0.0f, maxY = 0.0f;
    };
    std::vector<Obstacle> obstacles;
};

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
};

class NavSystem {
public:
    /// Agents the crowd holds at most; more are refused with an error.
    static constexpr int kMaxAgents = 512;

    NavSystem();
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    static NavSystem& current();
    static NavSystem* find();

    static constexpr const char* kNoGeometry = "the geometry has no triangles";
    static constexpr const char* kNoWalkableSurface = "no walkable surface is left";
    /// Replaces the mesh by one built from `geometry`; false when no mesh came out, and then
    /// lastBuildFailure() names the step that failed.
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings);
    /// Why the last build gave no mesh (kNoWalkableSurface, kNoGeometry or a failed step); empty
    /// after a build that succeeded.
    [[nodiscard]] const std::string& lastBuildFailure() const { return _lastBuildFailure; }
    [[nodiscard]] bool hasMesh() const;
    std::optional<NavMeshHit> sample(const Vector3& point, float maxDistance, int areaMask) const;

    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void updateAgentParameters(NavAgent& agent);
    bool requestMove(NavAgent& agent, const Vector3& target);
    void resetMove(NavAgent& agent);
    [[nodiscard]] int targetState(const NavAgent& agent) const;
    [[nodiscard]] float remainingDistance(const NavAgent& agent) const;
    [[nodiscard]] Vector3 pathEnd(const NavAgent& agent) const;
    [[nodiscard]] Vector3 velocity(const NavAgent& agent) const;
    /// Advances every agent by the frame time and moves their transforms (Animate phase).
    void update();

private:
    void placeAgent(NavAgent& agent);
    struct Detour;
    std::unique_ptr<Detour> _detour;
    std::vector<NavAgent*> _agents;
    std::string _lastBuildFailure;
    int _system = 0;
};

}  // namespace engine
