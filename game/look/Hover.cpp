/*
 * Poses the object each frame as an offset from the rest pose noted at start, so rounding errors
 * do not build up in its position.
 */
#include "game/look/Hover.h"

#include <cmath>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

void Hover::start() {
    _rest = transform().localPosition();
    _restAngles = transform().localEulerAngles();
    _started = true;
}

void Hover::update() {
    if (!_started) start();
    const float dt = engine::Time::deltaTime();
    _time += dt;
    const float bob = std::sin(_time * _rate * 6.28318531f) * _height;
    transform().setLocalPosition(_rest + engine::Vector3(0.0f, bob, 0.0f));
    // Wrapped at a full turn to keep the angle small: 350 plus 20 becomes 10.
    _turned = std::fmod(_turned + _turnSpeed * dt, 360.0f);
    transform().setLocalEulerAngles(_restAngles + engine::Vector3(0.0f, _turned, 0.0f));
}

ENGINE_REFLECT_DEFINE(Hover)
