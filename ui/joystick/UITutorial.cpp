/*
 * Swings the hand while the tutorial is available and turns the first accepted press into the
 * start of the match. update() sets `_touched` and starts the fade; onFadedOut() ends the
 * availability, shows the joystick and map and sends the event. reset() restores the flags and the
 * alpha for another round.
 */
#include "ui/joystick/UITutorial.h"

#include <cmath>

#include "core/EventNames.h"
#include "core/VexloExtensions.h"
#include "engine/input/Input.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/tween/Tweens.h"

void UITutorial::reset() {
    if (_canvasGroup) _canvasGroup->alpha = 1.0f;
    _busy = false;
    _isAvailable = true;
    _touched = false;
}

void UITutorial::start() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform())) _rect = rect->rect();
    if (_handImage) _initialPos = _handImage->localPosition();
    _isAvailable = true;
}

void UITutorial::update() {
    if (!_isAvailable) return;
    if (_handImage) {
        // The hand moves 40% of the width to each side of its initial position: 400 units for a
        // rect 1000 wide.
        const float swing = std::sin(engine::Time::time() * _speed) * _rect.width * 0.4f;
        _handImage->setLocalPosition({_initialPos.x + swing, _initialPos.y, _initialPos.z});
    }
    if (_busy || _touched || !engine::Input::pointerPressedThisFrame()) return;
    // A tap on a control of the start screen (the sound switch) works that control instead.
    if (const engine::Graphic* hit = engine::EventSystem::current().raycast(engine::Input::pointerPosition());
        hit && hit->sceneObject().getComponentInParent<engine::Selectable>())
        return;
    // Set before the fade starts, so a second press during it cannot start another one; the hand
    // keeps swinging until the fade ends.
    _touched = true;
    if (!_canvasGroup) {
        onFadedOut();
        return;
    }
    const engine::Ref<UITutorial> self(this);
    engine::Tweens::fade(*_canvasGroup, 0.0f, kFadeOutSeconds).setEase(engine::Ease::OutCirc).setOnComplete([self] {
        if (self) self->onFadedOut();
    });
}

void UITutorial::onFadedOut() {
    _isAvailable = false;
    // Both objects are activated before the event goes out, so that handlers on them that
    // subscribe on enable can hear it.
    if (_joystick) _joystick->setActive(true);
    if (_map) _map->setActive(true);
    Vexlo::Event<engine::Object*> started(Vexlo::Events::GAME_STARTED, this);
    Vexlo::VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(this), started);
}

ENGINE_REFLECT_DEFINE(UITutorial)
