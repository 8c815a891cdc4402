/*
 * Implements the jump tween and the handle through which callers configure or stop a tween.
 * Handles hold weak references, so each setter first resolves to a tween that is still active and
 * otherwise does nothing. Settings the frame pass needs go into the manager's record, the rest
 * into the Tween object. Killing is passed on to the manager, which marks the record ended and
 * runs the callbacks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// The reference points into the manager's array, so it must not be held across a call that may add
// tweens.
Tween::Run& Tween::run() const { return _manager->_runs[_index]; }

bool Tween::isActive() const { return _manager && !run().ended(); }

JumpTween::JumpTween(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                     float height, int count)
    : _get(std::move(getter)), _set(std::move(setter)), _end(end), _height(height), _count(std::max(1, count)) {}

const Tween::Run::Apply* JumpTween::prepare(Run& run) {
    tween_detail::store(run.end, _end);
    run.subject = this;
    return tween_detail::AppliesByEase<JumpTween>::table;
}

void JumpTween::begin(float (&start)[4]) { tween_detail::store(start, _get()); }

void JumpTween::write(const Run& run, float eased, float t) {
    const auto& self = *static_cast<const JumpTween*>(run.subject);
    const Vector3 from = tween_detail::load<Vector3>(run.start);
    const Vector3 to = tween_detail::load<Vector3>(run.end);
    Vector3 at = from + (to - from) * eased;
    // Each jump is a parabola from the ground to `height` and back.
    const float arc = t * static_cast<float>(self._count);
    // With count 2 and t = 0.25, arc and phase are both 0.5 and the lift is 4 * 0.5 * 0.5 = 1
    // times the height. Raw t drives the arcs, so the curve shapes only the travel.
    const float phase = arc - std::floor(arc);
    if (t < 1.0f) at.y += self._height * 4.0f * phase * (1.0f - phase);
    // The setter comes last: it may add tweens and move the array `run` lives in.
    self._set(at);
}

float JumpTween::distance(const float (&end)[4]) const {
    const Vector3 from = _get();
    const Vector3 to = tween_detail::load<Vector3>(end);
    // Height is ignored: from (0, 0, 0) to (3, 5, 4) the distance is 5, so speed 10 lasts half a
    // second.
    return glm::length(Vector2(to.x - from.x, to.z - from.z));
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
    // The raw pointer outlives this lock because the manager keeps a share of an active tween.
    return tween && tween->isActive() ? tween.get() : nullptr;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    return configure(*this, [&](Tween& t) { t.run().apply = t._applies[static_cast<int>(ease)]; });
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    // The manager copies the delay the first time it processes the waiting tween, so a later
    // change has no effect.
    return configure(*this, [&](Tween& t) { t._delay = seconds; });
}
TweenHandle& TweenHandle::setSpeed(float unitsPerSecond) {
    // Read once, when the tween starts and its duration is worked out.
    return configure(*this, [&](Tween& t) { t._speed = unitsPerSecond; });
}
TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
    return configure(*this, [&](Tween& t) { t.run().unscaled = ignore; });
}
TweenHandle& TweenHandle::setTarget(Object* target) {
    return configure(*this, [&](Tween& t) {
        t._target = target;
        // The frame pass looks at targets only after objects were destroyed; one that is gone
        // already is looked at on the tween's next frame.
        if (t.targetLost()) t.run().state |= tween_detail::TweenRun::kCheckTarget;
    });
}
TweenHandle& TweenHandle::setOnUpdate(std::function<void()> callback) {
    return configure(*this, [&](Tween& t) {
        // The flag mirrors the callback so that the frame pass can skip the Tween object when
        // there is none.
        t.run().hasOnUpdate = static_cast<bool>(callback);
        t._onUpdate = std::move(callback);
    });
}
TweenHandle& TweenHandle::setOnComplete(std::function<void()> callback) {
    return configure(*this, [&](Tween& t) { t._onComplete = std::move(callback); });
}
TweenHandle& TweenHandle::setOnKill(std::function<void()> callback) {
    return configure(*this, [&](Tween& t) { t._onKill = std::move(callback); });
}

bool TweenHandle::isActive() const { return get() != nullptr; }

void TweenHandle::kill(bool complete) {
    // Keep the tween alive while its callbacks run, even if they end the manager's last copy.
    if (auto tween = _tween.lock(); tween && tween->_manager) tween->_manager->finish(*tween, complete);
}

void tween_detail::logFromTypeMismatch() { Log::error("[Tween] The from value's type is not the tween's value type."); }

}  // namespace engine
