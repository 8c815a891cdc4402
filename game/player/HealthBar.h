#pragma once
// The bar above a character's head: fill and colour by health, always facing the camera.
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

class HealthBar : public engine::Component {
public:
    /// Hue at full health, degrees (0 is red).
    static constexpr float kFullHealthHue = 100.0f;

    /// The filled image.
    engine::Ref<engine::Image> health;

    void awake() override;
    /// Faces the camera late in the frame, after the character has turned (see CameraFacing).
    void lateUpdate() override;

    /// `currentHealth` in percent, 0 to 100.
    void changeHealthBar(float currentHealth);

private:
    engine::Ref<engine::Transform> _mainCam;

public:
    ENGINE_REFLECT(HealthBar, "HealthBar", engine::Component, health)
};
