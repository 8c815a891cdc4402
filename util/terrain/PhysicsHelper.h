#pragma once
// Picking with the main camera: screen points to points on a plane or to physics hits.

#include <cstdint>
#include <optional>

#include "engine/physics/Physics.h"
#include "engine/render/Geometry.h"

class PhysicsHelper {
public:
    /// How far `raycast` looks, world units.
    static constexpr float kMaxDistance = 1000.0f;

    /// The point of the main camera's ray through `mousePosition` (pixels) at the distance the
    /// plane test reports, even on a miss (a ray running away from the plane gives a point behind
    /// the camera; a parallel one gives the ray's origin). The origin, logged, without a main camera.
    static engine::Vector3 raycastPlane(const engine::Plane& plane, const engine::Vector3& mousePosition);
    /// The same with the current pointer position.
    static engine::Vector3 raycastPlane(const engine::Plane& plane);
    /// The nearest physics hit of the main camera's ray through `pointerPosition`, within
    /// kMaxDistance, on the layers of `layerMask`; none without a hit or a main camera.
    static std::optional<engine::RaycastHit> raycast(uint32_t layerMask, const engine::Vector3& pointerPosition);
    /// The same with the current pointer position.
    static std::optional<engine::RaycastHit> raycast(uint32_t layerMask);
};
