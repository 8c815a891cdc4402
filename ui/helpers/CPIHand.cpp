/*
 * Moves the object toward the pointer at limited speed and tweens its scale on press and release.
 */
#include "ui/helpers/CPIHand.h"

#include "engine/input/Input.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Vexlo {

namespace {
constexpr float kSqueezeSeconds = 0.15f;
}  // namespace

void CPIHand::update() {
    engine::Transform& t = transform();
    const engine::Vector3 at = t.position();
    const engine::Vector2 pointer = engine::Input::pointerPosition();
    // Keeps the object's own z. At 5000 pixels per second, a 0.01 s frame covers at most 50
    // pixels.
    t.setPosition(engine::math::moveTowards(at, {pointer.x, pointer.y, at.z}, maxSpeed * engine::Time::deltaTime()));
    if (engine::Input::pointerPressedThisFrame()) {
        engine::TweenManager::current().killTweensOf(&t);
        engine::Tweens::scale(t, scaleOnPress, kSqueezeSeconds);
    }
    // Not an else: if press and release fall in one frame, the release runs last and restores full
    // scale.
    if (engine::Input::pointerReleasedThisFrame()) {
        engine::TweenManager::current().killTweensOf(&t);
        engine::Tweens::scale(t, 1.0f, kSqueezeSeconds);
    }
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::CPIHand)
