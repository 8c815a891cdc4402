#include "engine/ui/FloatingJoystick.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// A snapped axis reads ±1 while the direction is within 67.5 degrees of it (cos 67.5°).
constexpr float kSnapCosine = 0.38268343f;

float snapAxis(float value, float length) {
    if (value == 0.0f || length <= 0.0f) return 0.0f;
    return std::fabs(value) / length > kSnapCosine ? std::copysign(1.0f, value) : 0.0f;
}

Vector2 keysAndStick() {
    Vector2 raw{0.0f};
    if (Input::getKey(KeyCode::D) || Input::getKey(KeyCode::Right)) raw.x += 1.0f;
    if (Input::getKey(KeyCode::A) || Input::getKey(KeyCode::Left)) raw.x -= 1.0f;
    if (Input::getKey(KeyCode::W) || Input::getKey(KeyCode::Up)) raw.y += 1.0f;
    if (Input::getKey(KeyCode::S) || Input::getKey(KeyCode::Down)) raw.y -= 1.0f;
    raw.x += Input::getAxis(GamepadAxis::LeftX);
    raw.y += Input::getAxis(GamepadAxis::LeftY);
    return raw;
}

}  // namespace

Vector2 FloatingJoystick::shapeInput(Vector2 raw) const {
    if (axisOptions == JoystickAxisOptions::Horizontal) raw.y = 0.0f;
    if (axisOptions == JoystickAxisOptions::Vertical) raw.x = 0.0f;
    const float length = glm::length(raw);
    if (length < deadZone || length == 0.0f) return Vector2{0.0f};
    if (length > 1.0f) raw /= length;
    Vector2 shaped = raw;
    if (snapX) shaped.x = snapAxis(raw.x, length);
    if (snapY) shaped.y = snapAxis(raw.y, length);
    return shaped;
}

void FloatingJoystick::awake() { resetInput(); }

void FloatingJoystick::start() {
    if (!isHeld()) showBase(false);
}

void FloatingJoystick::onDisable() { resetInput(); }

void FloatingJoystick::resetInput() {
    _input = Vector2{0.0f};
    _pointerId = kNoPointer;
    _keyFed = false;
    if (handle) handle->setLocalPosition(Vectors::zero);
    showBase(false);
}

void FloatingJoystick::update() {
    if (isHeld() || !acceptKeysAndGamepad) return;
    const Vector2 raw = keysAndStick();
    if (raw != Vector2{0.0f}) {
        _input = shapeInput(raw);
        _keyFed = true;
    } else if (_keyFed) {
        _input = Vector2{0.0f};
        _keyFed = false;
    }
}

void FloatingJoystick::onPointerDown(PointerEventData& data) {
    if (isHeld()) return;  // the first finger keeps the control
    _pointerId = data.pointerId;
    _keyFed = false;
    _baseCentre = data.position;
    if (background) {
        // Place the base so that its rectangle's centre, whatever its pivot, is under the finger.
        background->setPosition({data.position.x, data.position.y, 0.0f});
        const Vector2 centre = background->rect().center();
        const Vector3 worldCentre = background->transformPoint({centre.x, centre.y, 0.0f});
        background->setPosition(background->position() - (worldCentre - Vector3{data.position, 0.0f}));
    }
    showBase(true);
    moveHandleTo(data.position);
}

void FloatingJoystick::onDrag(PointerEventData& data) {
    if (data.pointerId != _pointerId || !isHeld()) return;
    moveHandleTo(data.position);
}

void FloatingJoystick::onPointerUp(PointerEventData& data) {
    if (data.pointerId != _pointerId || !isHeld()) return;
    resetInput();
}

float FloatingJoystick::radiusInPixels() const {
    if (!background) return 0.0f;
    return background->rect().width * 0.5f * background->lossyScale().x;
}

void FloatingJoystick::moveHandleTo(const Vector2& screenPosition) {
    const float reach = radiusInPixels() * handleRange;
    const Vector2 offset = screenPosition - _baseCentre;
    // Without a measurable base the control still reports a direction, at full strength.
    Vector2 raw = reach > 0.0f ? offset / reach : offset;
    if (reach <= 0.0f && glm::length(raw) > 0.0f) raw = glm::normalize(raw);
    _input = shapeInput(raw);
    if (handle) {
        Vector2 shown = raw;
        if (axisOptions == JoystickAxisOptions::Horizontal) shown.y = 0.0f;
        if (axisOptions == JoystickAxisOptions::Vertical) shown.x = 0.0f;
        if (glm::length(shown) > 1.0f) shown = glm::normalize(shown);
        const Vector3 world{_baseCentre + shown * reach, 0.0f};
        handle->setPosition(world);
    }
}

void FloatingJoystick::showBase(bool visible) {
    if (background && &background->sceneObject() != &sceneObject()) background->sceneObject().setActive(visible);
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::FloatingJoystick)
