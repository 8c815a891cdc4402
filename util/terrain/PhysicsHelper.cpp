/*
 * Turns a screen position into a ray from the main camera, then tests it against a plane or the
 * physics scene. The overloads without a position fetch the current pointer and delegate, so
 * camera lookup and error logging stay in the fuller versions.
 */
#include "util/terrain/PhysicsHelper.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {
constexpr const char* kNoMainCamera = "[PhysicsHelper] There is no main camera.";

engine::Vector3 pointerPosition() {
    const engine::Vector2 p = engine::Input::pointerPosition();
    return {p.x, p.y, 0.0f};
}
}  // namespace

engine::Vector3 PhysicsHelper::raycastPlane(const engine::Plane& plane, const engine::Vector3& mousePosition) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::error(kNoMainCamera);
        // Callers cannot tell this result from a real point at the origin; only the log shows the
        // difference.
        return engine::Vector3(0.0f);
    }
    const engine::Ray ray = camera->screenPointToRay(mousePosition);
    // Starts at 0 so that a plane test which leaves it unwritten yields the ray's own origin.
    float enter = 0.0f;
    (void)plane.raycast(ray, enter);
    return ray.getPoint(enter);
}

std::optional<engine::RaycastHit> PhysicsHelper::raycast(uint32_t layerMask, const engine::Vector3& pointerPosition) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::error(kNoMainCamera);
        // A missing camera and a plain miss both return nothing, but only the missing camera is
        // logged.
        return std::nullopt;
    }
    return engine::Physics::raycast(camera->screenPointToRay(pointerPosition), kMaxDistance, layerMask);
}

engine::Vector3 PhysicsHelper::raycastPlane(const engine::Plane& plane) { return raycastPlane(plane, pointerPosition()); }

std::optional<engine::RaycastHit> PhysicsHelper::raycast(uint32_t layerMask) {
    return raycast(layerMask, pointerPosition());
}
