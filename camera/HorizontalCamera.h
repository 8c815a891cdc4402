#pragma once
// Holds a camera's horizontal field of view constant across aspect ratios by deriving the
// vertical one (clamped), and scales an orthographic size the same way.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Vexlo {

class HorizontalCamera : public engine::Component {
public:
    /// Degrees, horizontal.
    [[nodiscard]] float FieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees);
    [[nodiscard]] float OrthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float size);

    void onEnable() override { RefreshCamera(); }
    void update() override;

    void RefreshCamera();
    void AdjustCamera(float aspect);

    /// Taken from the same object when missing.
    engine::Ref<engine::Camera> m_camera;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;
    /// Bounds of the resulting vertical field of view, degrees.
    engine::Vector2 _fovMinMax{0.0f, 180.0f};

private:
    float lastAspect = 0.0f;

public:
    ENGINE_REFLECT(HorizontalCamera, "Vexlo.HorizontalCamera", engine::Component, m_camera, m_fieldOfView,
                   m_orthographicSize, _fovMinMax)
};

}  // namespace Vexlo
