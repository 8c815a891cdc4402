#pragma once
// A hint panel: a hand traces a figure of eight over a joystick picture. It fades in on show();
// once it has been up for `minShowDuration` seconds, a held pointer closes it.

#include <cstdint>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

enum class JoystickTutorialState : int32_t { ACTIVE = 0, CLOSING = 1, CLOSED = 2 };

class JoystickTutorial : public engine::Component {
public:
    /// Seconds of each fade.
    static constexpr float kFadeSeconds = 0.35f;

    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> hand;
    /// Seconds.
    float minShowDuration = 0.0f;
    /// Radians per second.
    float handSpeed = 1.0f;
    /// Fraction of the background's half size.
    float handMovementArea = 1.0f;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// Seconds left before a touch may close the panel.
    float minShowCounter = 0.0f;
    JoystickTutorialState state = JoystickTutorialState::CLOSED;

    /// When created: closed and inactive.
    void awake() override;
    void update() override;

    void show();
    void hide();

    ENGINE_REFLECT(JoystickTutorial, "JoystickTutorial", engine::Component, background, hand, minShowDuration, handSpeed,
                   handMovementArea, canvasGroup)
};
