/*
 * Recomputes the camera's vertical angle and orthographic size whenever a setter changes a value,
 * the component is enabled, or the per-frame check sees a new aspect ratio. All these paths end in
 * AdjustCamera, which records the aspect it used so that unchanged frames cost one comparison.
 */
#include "camera/HorizontalCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

void HorizontalCamera::setFieldOfView(float degrees) {
    if (degrees == m_fieldOfView) return;
    m_fieldOfView = degrees;
    RefreshCamera();
}

void HorizontalCamera::setOrthographicSize(float size) {
    if (size == m_orthographicSize) return;
    m_orthographicSize = size;
    RefreshCamera();
}

void HorizontalCamera::update() {
    if (m_camera && m_camera->aspect() != lastAspect) AdjustCamera(m_camera->aspect());
}

void HorizontalCamera::RefreshCamera() {
    if (!m_camera) m_camera = sceneObject().getComponent<engine::Camera>();
    if (m_camera) AdjustCamera(m_camera->aspect());
}

void HorizontalCamera::AdjustCamera(float aspect) {
    lastAspect = aspect;
    if (!m_camera) return;
    // Half-angle tangents scale with the aspect, angles do not: 90 degrees at aspect 2 gives 2 *
    // atan(1 / 2), about 53.1.
    const float vertical =
        2.0f * std::atan(std::tan(m_fieldOfView * engine::math::kDeg2Rad * 0.5f) / aspect) * engine::math::kRad2Deg;
    m_camera->setFieldOfView(std::clamp(vertical, _fovMinMax.x, _fovMinMax.y));
    m_camera->setOrthographicSize(m_orthographicSize / aspect);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::HorizontalCamera)
