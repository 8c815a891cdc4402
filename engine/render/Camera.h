#pragma once
// The camera component's geometry: projection, and conversions between screen and world.
//
// Screen points are in pixels with the origin at the bottom left; their z is the distance in
// world units in front of the camera. The camera looks along its transform's forward (+Z).

#include "engine/base/Math.h"
#include <memory>

#include "engine/render/Geometry.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    /// The first enabled camera, on an active object tagged "MainCamera", in creation order;
    /// null when there is none. Cost: a walk over the live components.
    static Camera* main();

    /// Vertical field of view in degrees; 60 by default.
    [[nodiscard]] float fieldOfView() const { return _fieldOfView; }
    void setFieldOfView(float degrees) { _fieldOfView = degrees; }
    [[nodiscard]] float nearClipPlane() const { return _near; }
    void setNearClipPlane(float distance) { _near = distance; }
    [[nodiscard]] float farClipPlane() const { return _far; }
    void setFarClipPlane(float distance) { _far = distance; }
    [[nodiscard]] bool orthographic() const { return _orthographic; }
    void setOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// Half the height of the view in world units, when orthographic; 5 by default.
    [[nodiscard]] float orthographicSize() const { return _orthographicSize; }
    void setOrthographicSize(float size) { _orthographicSize = size; }
    /// Width over height: the screen's unless set; `resetAspect` goes back to the screen's.
    [[nodiscard]] float aspect() const;
    void setAspect(float aspect) { _aspectOverride = aspect; }
    void resetAspect() { _aspectOverride = 0.0f; }
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;

    /// The colour the view is cleared to; a dark blue-grey by default.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// The part of the target drawn into, in fractions of its size; the whole target by default.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Cameras draw in rising depth, so a higher one draws over a lower one.
    float depth = 0.0f;
    /// Draws into this texture instead of the screen when set.
    [[nodiscard]] const std::shared_ptr<class RenderTexture>& targetTexture() const { return _targetTexture; }
    void setTargetTexture(std::shared_ptr<class RenderTexture> texture) { _targetTexture = std::move(texture); }

    /// World to camera space (camera space looks along +Z, without the transform's scale).
    [[nodiscard]] Matrix4 worldToCameraMatrix() const;
    /// Camera space to clip space, depth mapped to [-1, 1].
    [[nodiscard]] Matrix4 projectionMatrix() const;

    /// The ray from the near plane through the screen point (its z is ignored).
    [[nodiscard]] Ray screenPointToRay(const Vector3& screenPoint) const;
    /// Like screenPointToRay with the point given in [0, 1] of the view.
    [[nodiscard]] Ray viewportPointToRay(const Vector3& viewportPoint) const;
    /// The world point at distance z in front of the camera under the screen point (x, y).
    [[nodiscard]] Vector3 screenToWorldPoint(const Vector3& screenPoint) const;
    /// Pixels, with z the distance in front of the camera (negative behind it).
    [[nodiscard]] Vector3 worldToScreenPoint(const Vector3& worldPoint) const;

private:
    // Camera-space point under the viewport point (each in [-1, 1]) at `distance` in front.
    [[nodiscard]] Vector3 viewToCamera(float x, float y, float distance) const;

    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _aspectOverride = 0.0f;
    std::shared_ptr<class RenderTexture> _targetTexture;

public:
    ENGINE_REFLECT(Camera, "engine.Camera", engine::Component, _fieldOfView, _near, _far, _orthographic,
                   _orthographicSize, backgroundColor, depth)
};

}  // namespace engine
