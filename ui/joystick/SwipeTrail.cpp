/*
 * Keeps the target's recent positions in a fixed ring of samples. Each late update measures the
 * horizontal speed, records the current position, tilts the target and places the dots at
 * interpolated earlier positions. The speed must be taken before record(), while back(0) is still
 * the previous frame's sample.
 */
#include "ui/joystick/SwipeTrail.h"

#include <algorithm>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"

void SwipeTrail::record(float time, const engine::Vector3& position) {
    // The first sample goes to slot 0; after slot 63 the index wraps and the oldest sample is
    // overwritten.
    _newest = _count == 0 ? 0 : (_newest + 1) % _samples.size();
    _samples[_newest] = {time, position};
    _count = std::min(_count + 1, _samples.size());
}

const SwipeTrail::Sample& SwipeTrail::back(std::size_t age) const {
    // Adding the size first keeps the unsigned difference from going below zero: newest 1 and age
    // 3 give (1 + 64 - 3) % 64 = 62.
    return _samples[(_newest + _samples.size() - age) % _samples.size()];
}

engine::Vector3 SwipeTrail::positionAt(float time) const {
    if (_count == 0) return _target ? _target->localPosition() : engine::Vector3(0.0f);
    for (std::size_t age = 1; age < _count; ++age) {
        const Sample& older = back(age);
        if (older.time > time) continue;
        const Sample& newer = back(age - 1);
        const float span = newer.time - older.time;
        // For samples at 1.00 and 1.02 s, a time of 1.015 gives a share of 0.75. Two samples with
        // the same time give the newer one.
        const float share = span > 0.0f ? (time - older.time) / span : 1.0f;
        return older.position + (newer.position - older.position) * std::clamp(share, 0.0f, 1.0f);
    }
    return back(time >= back(0).time ? 0 : _count - 1).position;
}

void SwipeTrail::lateUpdate() {
    if (!_target) return;
    const float now = engine::Time::time();
    const engine::Vector3 here = _target->localPosition();
    // Speed along the screen's width since the last frame; a first frame stands still.
    const float dt = _count > 0 ? now - back(0).time : 0.0f;
    const float speed = dt > 0.0f ? (here.x - back(0).position.x) / dt : 0.0f;
    record(now, here);
    // With the defaults, 400 units a second lean the target by 0.5 × 12 = 6 degrees; a
    // `_leanSpeed` of 0 turns the lean off.
    const float lean = _leanSpeed > 0.0f ? std::clamp(speed / _leanSpeed, -1.0f, 1.0f) * _lean : 0.0f;
    // Moving right, the hand turns clockwise about its fingertip: the palm trails behind.
    _target->setLocalEulerAngles({0.0f, 0.0f, -lean});
    for (std::size_t k = 0; k < _dots.size(); ++k)
        if (_dots[k]) _dots[k]->setLocalPosition(positionAt(now - static_cast<float>(k + 1) * _spacing));
}

ENGINE_REFLECT_DEFINE(SwipeTrail)
