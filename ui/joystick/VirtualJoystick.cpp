/*
 * Turns the pointer events of the touch area into a direction, an angle and a state. start()
 * derives the sizes and registers the listeners; a press then shows the base under the finger,
 * drags of that finger move the knob, and a release clears the result. The stages share
 * `startPosition`: setStartPosition() updates it together with the base, and onPointerMove()
 * measures each drag from it.
 */
#include "ui/joystick/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// Puts both anchors on the parent's lower-left corner, so that the offsets alone make a square of
// the given side.
void squareRect(engine::RectTransform* rect, float side) {
    if (!rect) return;
    rect->setAnchors({0, 0}, {0, 0});
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({side, side});
    rect->setPivot({0.5f, 0.5f});
}

}  // namespace

void VirtualJoystick::start() {
    const engine::Vector2 reference = canvasScaler ? canvasScaler->referenceResolution : engine::Vector2(0.0f);
    // The shorter side sets the sizes, so portrait and landscape agree: 1080 × 1920 with the
    // default ratio gives a base of 216. Without a scaler the sizes become 0.
    const float s = std::min(reference.x, reference.y);
    joystickSize = s * screenRatio;
    maxDistance = s * followDistanceScreenRatio;
    insideSize = joystickSize * insideRatio;
    deadZoneSize = joystickSize * deadZoneRatio;
    if (joystick) squareRect(joystick->rectTransform(), joystickSize);
    if (joystickInside) squareRect(joystickInside->rectTransform(), insideSize);

    if (parent) {
        // The trigger may outlive this component; a dead joystick ignores its calls.
        const engine::Ref<VirtualJoystick> self(this);
        parent->trigger(engine::EventTriggerType::PointerDown).addListener([self](engine::PointerEventData& e) {
            if (self) self->onPointerDown(e);
        });
        parent->trigger(engine::EventTriggerType::PointerUp).addListener([self](engine::PointerEventData& e) {
            if (self) self->onPointerUp(e);
        });
        parent->trigger(engine::EventTriggerType::Drag).addListener([self](engine::PointerEventData& e) {
            if (self) self->onPointerMove(e);
        });
    }
    showBaseAndKnob(false);
    // The knob may travel until its edge meets the base's edge: 216 × (1 - 0.5) × 0.5 = 54.
    insideMaxDistance = joystickSize * (1.0f - insideRatio) * 0.5f;
}

void VirtualJoystick::setStartPosition(const engine::Vector2& pos) {
    if (joystick) {
        engine::Transform& base = joystick->transform();
        if (uiCamera) {
            const engine::Vector3 world = uiCamera->screenToWorldPoint({pos.x, pos.y, 0.0f});
            base.setPosition({world.x, world.y, 0.0f});
        } else {
            base.setPosition({pos.x, pos.y, 0.0f});
        }
    }
    if (joystickInside) joystickInside->transform().setLocalPosition(engine::Vectors::zero);
    startPosition = pos;
}

void VirtualJoystick::onPointerDown(engine::PointerEventData& event) {
    showBaseAndKnob(true);
    startId = event.pointerId;
    setStartPosition(event.position);
    state = VirtualJoystickState::DEAD_ZONE;
}

void VirtualJoystick::onPointerUp(engine::PointerEventData& /*event*/) { forcePointerUp(); }

// `angle` keeps its last value after a release, while `direction` returns to zero.
void VirtualJoystick::forcePointerUp() {
    startId = -1;
    direction = engine::Vector2(0.0f);
    state = VirtualJoystickState::INACTIVE;
    showBaseAndKnob(false);
}

void VirtualJoystick::onPointerMove(engine::PointerEventData& event) {
    // The state is checked as well as the id, so a drag cannot revive a released joystick even if
    // its id equals the -1 left by the release.
    if (event.pointerId != startId || state == VirtualJoystickState::INACTIVE) return;
    const engine::Vector2 d = event.position - startPosition;
    const float m = glm::length(d);
    const engine::Vector2 n = m > 0.0f ? d / m : engine::Vector2(0.0f);
    // Pulls the base along so that the finger stays exactly `maxDistance` away: with a limit of
    // 100 and a finger 130 to the right, the base moves 30 to the right. The knob recentred by
    // this call is placed again below.
    if (m > maxDistance) setStartPosition(event.position - n * maxDistance);
    direction = n;
    engine::Vector2 k;
    if (m > insideMaxDistance) {
        k = n * insideMaxDistance;
        state = VirtualJoystickState::ACTIVE;
    } else {
        k = d;
        // The dead zone changes only the state; direction and angle are still updated in it, so a
        // reader that wants to ignore small moves must look at the state.
        state = m < deadZoneSize ? VirtualJoystickState::DEAD_ZONE : VirtualJoystickState::ACTIVE;
    }
    angle = std::atan2(k.y, k.x) * kRadiansToDegrees;
    if (joystickInside) joystickInside->transform().setLocalPosition({k.x, k.y, 0.0f});
}

void VirtualJoystick::showBaseAndKnob(bool visible) {
    if (joystick) joystick->sceneObject().setActive(visible);
    if (joystickInside) joystickInside->sceneObject().setActive(visible);
}

ENGINE_REFLECT_DEFINE(VirtualJoystick)
