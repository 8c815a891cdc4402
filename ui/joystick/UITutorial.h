#pragma once
// The touch-to-start tutorial: a hand swings over the screen until the player touches it; the
// touch fades the tutorial out, and when the fade ends the joystick and the map appear and the
// match starts (GAME_STARTED, sent globally with the tutorial as sender and data). A touch on a
// control (a button or switch of the start screen) goes to that control and starts nothing.
//
// The `_disableByTouch` flag is kept for documents; the hide step it would enable has no input
// that triggers it, so it is not built.

#include "core/Event.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UITutorial : public engine::Component {
public:
    /// Seconds of the fade-out after the touch.
    static constexpr float kFadeOutSeconds = 0.5f;

    /// Visible and ready for the next touch; the joystick and map stay as they are.
    void reset();

    void start() override;
    void update() override;

    [[nodiscard]] bool touched() const { return _touched; }
    [[nodiscard]] bool isAvailable() const { return _isAvailable; }
    [[nodiscard]] bool busy() const { return _busy; }

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _arrowImage;
    engine::Ref<engine::RectTransform> _handImage;
    float _duration = 0.0f;
    /// Radians per second of the swing.
    float _speed = 2.0f;
    engine::Ease _animationStyle = engine::Ease::OutQuad;
    bool _disableByTouch = false;
    engine::Ref<engine::SceneObject> _joystick;
    engine::Ref<engine::SceneObject> _map;
    /// Seconds.
    float _thresholdDuration = 0.15f;

private:
    void onFadedOut();

    engine::Rect _rect;
    engine::Vector3 _initialPos{0.0f};
    bool _touched = false;
    bool _busy = false;
    bool _isAvailable = false;

public:
    ENGINE_REFLECT(UITutorial, "UITutorial", engine::Component, _canvasGroup, _text, _arrowImage, _handImage, _duration,
                   _speed, _animationStyle, _disableByTouch, _joystick, _map, _thresholdDuration)
};
