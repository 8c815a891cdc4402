#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

float Tween::progress() const {
    if (!_started) return 0.0f;
    return duration <= 0.0f ? 1.0f : std::min(1.0f, _elapsed / duration);
}

void Tween::start() {
    _started = true;
    begin();
    if (speed) duration = *speed > 0.0f ? distance() / *speed : 0.0f;
}

bool Tween::waitOrStart(float& dt) {
    if (!_delaySet) {
        _delayLeft = delay;
        _delaySet = true;
    }
    _delayLeft -= dt;
    // A tiny tolerance keeps sums of frame times from missing the frame they add up in.
    if (_delayLeft > 1e-6f) return false;
    dt = std::max(0.0f, -_delayLeft);
    start();
    return true;
}

void Tween::markEnded() {
    _ended = true;
    if (_manager) _manager->noteEnded();
}

void Tween::completeRun() {
    markEnded();
    if (onComplete) onComplete();
    if (onKill) onKill();
}

void Tween::finish(bool complete) {
    if (_ended) return;
    markEnded();
    if (targetLost()) return;
    if (complete) {
        if (!_started) start();
        apply(1.0f, 1.0f);
        if (onComplete) onComplete();
    }
    if (onKill) onKill();
}

JumpTween::JumpTween(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                     float height, int count)
    : _get(std::move(getter)), _set(std::move(setter)), _end(end), _height(height), _count(std::max(1, count)) {}

void JumpTween::begin() { _start = _get(); }

void JumpTween::apply(float eased, float t) {
    Vector3 at = _start + (_end - _start) * eased;
    // Each jump is a parabola from the ground to `height` and back.
    const float arc = t * static_cast<float>(_count);
    const float phase = arc - std::floor(arc);
    if (t < 1.0f) at.y += _height * 4.0f * phase * (1.0f - phase);
    _set(at);
}

float JumpTween::distance() const {
    const Vector3 from = _get();
    return glm::length(Vector2(_end.x - from.x, _end.z - from.z));
}

namespace {
template <class F>
TweenHandle& configure(TweenHandle& handle, F&& change) {
    if (Tween* tween = handle.get()) change(*tween);
    return handle;
}
}  // namespace

Tween* TweenHandle::get() const {
    auto tween = _tween.lock();
    return tween && tween->isActive() ? tween.get() : nullptr;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    return configure(*this, [&](Tween& t) { t.ease = ease; });
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    return configure(*this, [&](Tween& t) { t.delay = seconds; });
}
TweenHandle& TweenHandle::setSpeed(float unitsPerSecond) {
    return configure(*this, [&](Tween& t) { t.speed = unitsPerSecond; });
}
TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
    return configure(*this, [&](Tween& t) { t.ignoreTimeScale = ignore; });
}
TweenHandle& TweenHandle::setTarget(Object* target) {
    return configure(*this, [&](Tween& t) { t.target = target; });
}
TweenHandle& TweenHandle::setOnUpdate(std::function<void()> callback) {
    return configure(*this, [&](Tween& t) { t.onUpdate = std::move(callback); });
}
TweenHandle& TweenHandle::setOnComplete(std::function<void()> callback) {
    return configure(*this, [&](Tween& t) { t.onComplete = std::move(callback); });
}
TweenHandle& TweenHandle::setOnKill(std::function<void()> callback) {
    return configure(*this, [&](Tween& t) { t.onKill = std::move(callback); });
}

bool TweenHandle::isActive() const { return get() != nullptr; }

void TweenHandle::kill(bool complete) {
    // Keep the tween alive while its callbacks run, even if they end the manager's last copy.
    if (auto tween = _tween.lock()) tween->finish(complete);
}

void tween_detail::logFromTypeMismatch() { Log::error("[Tween] The from value's type is not the tween's value type."); }

}  // namespace engine
