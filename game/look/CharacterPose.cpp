#include "game/look/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
/// How quickly the swing follows a change of speed (per second).
constexpr float kShareResponse = 10.0f;
/// Body bob at full speed, metres, and the idle sway's degrees and turns a second.
constexpr float kBob = 0.06f;
constexpr float kIdleSway = 3.0f;
constexpr float kIdleRate = 0.5f;

}  // namespace

void CharacterPose::start() {
    _lastPosition = transform().position();
    if (_body) _bodyRest = _body->localPosition();
    if (_leftLeg) _leftRest = _leftLeg->localEulerAngles();
    if (_rightLeg) _rightRest = _rightLeg->localEulerAngles();
    if (_freeArm) _armRest = _freeArm->localEulerAngles();
    _started = true;
}

void CharacterPose::update() {
    if (!_started) start();
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 position = transform().position();
    const float walked = std::hypot(position.x - _lastPosition.x, position.z - _lastPosition.z);
    _lastPosition = position;
    if (dt <= 0.0f) return;

    const float speed = walked / dt;
    const float wanted = std::clamp(speed / std::max(_fullSpeed, 0.01f), 0.0f, 1.0f);
    _share += (wanted - _share) * std::min(1.0f, kShareResponse * dt);
    _phase = std::fmod(_phase + walked / std::max(_strideLength, 0.01f), 1.0f);
    _idleTime += dt;

    const float swing = std::sin(_phase * kTwoPi) * _swing * _share;
    if (_leftLeg) _leftLeg->setLocalEulerAngles(_leftRest + engine::Vector3(swing, 0.0f, 0.0f));
    if (_rightLeg) _rightLeg->setLocalEulerAngles(_rightRest + engine::Vector3(-swing, 0.0f, 0.0f));
    if (_freeArm) _freeArm->setLocalEulerAngles(_armRest + engine::Vector3(-swing * 0.8f, 0.0f, 0.0f));
    if (_body) {
        // Two bobs a stride while walking; a slow side sway fading in as the character stops.
        const float bob = std::abs(std::sin(_phase * kTwoPi)) * kBob * _share;
        const float sway = std::sin(_idleTime * kIdleRate * kTwoPi) * kIdleSway * (1.0f - _share);
        _body->setLocalPosition(_bodyRest + engine::Vector3(0.0f, bob, 0.0f));
        _body->setLocalEulerAngles(engine::Vector3(0.0f, 0.0f, sway));
    }
}

ENGINE_REFLECT_DEFINE(CharacterPose)
