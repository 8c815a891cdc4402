/*
 * Takes the panel through its states: show() fades it in, and only the end of that fade sets
 * ACTIVE; update() then waits for the countdown and a held pointer before it calls hide(), whose
 * fade ends in CLOSED and an inactive object. Without a canvas group both changes happen at once.
 */
#include "ui/joystick/JoystickTutorial.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

void JoystickTutorial::awake() {
    state = JoystickTutorialState::CLOSED;
    sceneObject().setActive(false);
}

void JoystickTutorial::show() {
    // Stops a fade still running, so that two tweens do not drive the same alpha.
    if (canvasGroup) engine::TweenManager::current().killTweensOf(canvasGroup.get());
    sceneObject().setActive(true);
    if (!canvasGroup) {
        minShowCounter = minShowDuration;
        state = JoystickTutorialState::ACTIVE;
        return;
    }
    canvasGroup->alpha = 0.0f;
    const engine::Ref<JoystickTutorial> self(this);
    engine::Tweens::fade(*canvasGroup, 1.0f, kFadeSeconds).setOnComplete([self] {
        if (!self) return;
        self->minShowCounter = self->minShowDuration;
        self->state = JoystickTutorialState::ACTIVE;
    });
}

void JoystickTutorial::hide() {
    state = JoystickTutorialState::CLOSING;
    if (!canvasGroup) {
        sceneObject().setActive(false);
        state = JoystickTutorialState::CLOSED;
        return;
    }
    engine::TweenManager::current().killTweensOf(canvasGroup.get());
    const engine::Ref<JoystickTutorial> self(this);
    engine::Tweens::fade(*canvasGroup, 0.0f, kFadeSeconds).setOnComplete([self] {
        if (!self) return;
        self->sceneObject().setActive(false);
        self->state = JoystickTutorialState::CLOSED;
    });
}

void JoystickTutorial::update() {
    if (background && hand) {
        const engine::Vector2 size = background->rect().size();
        const float t = engine::Time::time();
        // The vertical sine runs at twice the horizontal rate, which draws the eight. With a
        // background 200 wide and an area of 0.5, the hand swings 50 units to either side.
        hand->setLocalPosition({handMovementArea * size.x * 0.5f * std::sin(t * handSpeed),
                                handMovementArea * size.y * 0.5f * std::sin(2.0f * t * handSpeed), 0.0f});
    }
    minShowCounter -= engine::Time::deltaTime();
    // hide() sets CLOSING at once, so a pointer still held on later frames does not start the fade
    // again.
    if (minShowCounter <= 0.0f && state == JoystickTutorialState::ACTIVE && engine::Input::pointerHeld()) hide();
}

ENGINE_REFLECT_DEFINE(JoystickTutorial)
