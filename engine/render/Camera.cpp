/*
 * Converts between pixels, camera space and world space for a camera placed by its transform.
 * Screen points become view coordinates in [-1, 1], viewToCamera places them at a distance in
 * front, and the transform's rotation and position carry them into the world; worldToScreenPoint
 * runs the same steps backwards. Both directions share aspect(), so they must keep using the same
 * scaling to stay inverses.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Screen.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Camera* Camera::main() {
    World* world = World::currentOrNull();
    if (!world) return nullptr;
    for (Camera* camera : world->findObjectsOfType<Camera>())
        if (camera->isActiveAndEnabled() && camera->compareTag(kMainCameraTag)) return camera;
    return nullptr;
}

float Camera::aspect() const {
    // Zero, the value resetAspect stores, means no override, and a negative one is ignored as
    // well. A view without height yields 1 instead of a division by zero.
    if (_aspectOverride > 0.0f) return _aspectOverride;
    return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()) : 1.0f;
}

// The view's size: its share (rect) of the target texture, or of the screen.
int Camera::pixelWidth() const {
    const int target = _targetTexture ? _targetTexture->width() : Screen::width();
    // Rounds to the nearest pixel: half of a 1081 pixel target gives 541.
    return static_cast<int>(std::lround(static_cast<float>(target) * rect.width));
}
int Camera::pixelHeight() const {
    const int target = _targetTexture ? _targetTexture->height() : Screen::height();
    return static_cast<int>(std::lround(static_cast<float>(target) * rect.height));
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Leaves the transform's scale out, so a scaled camera object does not stretch the view.
    const Matrix4 placement = glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(placement);
}

Matrix4 Camera::projectionMatrix() const {
    // Camera space looks along +Z; the left-handed glm variants keep that.
    if (_orthographic) {
        const float h = _orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(_fieldOfView * math::kDeg2Rad, aspect(), _near, _far);
}

Vector3 Camera::viewToCamera(float x, float y, float distance) const {
    if (_orthographic) return Vector3(x * _orthographicSize * aspect(), y * _orthographicSize, distance);
    const float tanHalf = std::tan(_fieldOfView * 0.5f * math::kDeg2Rad);
    // The visible half-height grows with distance: at 60 degrees, y = 1 and distance 10 give
    // tan(30) * 10, about 5.77 units above the axis.
    return Vector3(x * tanHalf * aspect() * distance, y * tanHalf * distance, distance);
}

Ray Camera::viewportPointToRay(const Vector3& viewportPoint) const {
    const float x = viewportPoint.x * 2.0f - 1.0f, y = viewportPoint.y * 2.0f - 1.0f;
    const Quaternion rotation = transform().rotation();
    const Vector3 position = transform().position();
    const Vector3 onNear = viewToCamera(x, y, _near);
    // Orthographic rays all run parallel to forward. In perspective the near-plane point, measured
    // from the camera, is also the direction; Ray normalises it.
    const Vector3 direction = _orthographic ? Vectors::forward : onNear;
    return Ray(position + rotation * onNear, rotation * direction);
}

Ray Camera::screenPointToRay(const Vector3& screenPoint) const {
    // At least one pixel, so an empty view cannot cause a division by zero.
    const float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return viewportPointToRay(Vector3(screenPoint.x / w, screenPoint.y / h, 0.0f));
}

Vector3 Camera::screenToWorldPoint(const Vector3& screenPoint) const {
    const float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    const Vector3 local = viewToCamera(screenPoint.x / w * 2.0f - 1.0f, screenPoint.y / h * 2.0f - 1.0f, screenPoint.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::worldToScreenPoint(const Vector3& worldPoint) const {
    const Vector3 local = glm::inverse(transform().rotation()) * (worldPoint - transform().position());
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // Both stay zero for a perspective point almost level with the camera, which therefore maps to
    // the view's centre instead of dividing by a tiny depth.
    float x = 0.0f, y = 0.0f;
    if (_orthographic) {
        x = local.x / (_orthographicSize * aspect());
        y = local.y / _orthographicSize;
    } else if (std::abs(local.z) > math::kEpsilon) {
        const float tanHalf = std::tan(_fieldOfView * 0.5f * math::kDeg2Rad);
        x = local.x / (local.z * tanHalf * aspect());
        y = local.y / (local.z * tanHalf);
    }
    // Maps [-1, 1] to pixels: x = 0.5 in a view 800 wide gives 600.
    return Vector3((x + 1.0f) * 0.5f * w, (y + 1.0f) * 0.5f * h, local.z);
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Camera)
