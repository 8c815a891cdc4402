#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstring>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"

namespace engine {

TweenManager& TweenManager::current() { return Engine::current().service<TweenManager>(); }

TweenManager::TweenManager() : _targetsAliveAt(Object::destructionCount()) {
    // The engine owns both this service and the system; the system never runs after the
    // service is gone because the engine destroys services only when it ends.
    Engine::current().addSystem(FramePhase::Animate, [this] { update(); });
}

TweenManager::~TweenManager() {
    // A tween kept alive by a caller must not reach a gone manager.
    for (auto& tween : _tweens) tween->_manager = nullptr;
}

TweenHandle TweenManager::add(std::shared_ptr<Tween> tween, float duration) {
    Run run;
    run.duration = duration;
    tween->_applies = tween->prepare(run);
    run.apply = tween->_applies[static_cast<int>(Ease::OutQuad)];  // the default curve
    tween->_manager = this;
    tween->_index = _runs.size();
    TweenHandle handle(tween);
    _runs.push_back(run);
    _tweens.push_back(std::move(tween));
    return handle;
}

void TweenManager::update() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const uint64_t aliveAt = _targetsAliveAt;
    const uint64_t passStart = Object::destructionCount();
    {
        Busy busy(*this);
        // Tweens added by callbacks during this pass wait for the next one.
        const size_t count = _runs.size();
        for (size_t i = 0; i < count; ++i) {
            // Indexed anew after every outside call: a callback may add tweens and so move the array.
            float dt = _runs[i].unscaled ? unscaled : scaled;
            const bool targetMayBeGone = Object::destructionCount() != aliveAt;
            if (_runs[i].state != Run::kStarted || targetMayBeGone) [[unlikely]] {
                if (!prepareFrame(i, dt, targetMayBeGone)) continue;
            }
            Run& run = _runs[i];
            run.elapsed += dt;
            const bool done = run.duration <= 0.0f || run.elapsed >= run.duration - 1e-6f;
            const float t = done ? 1.0f : run.elapsed / run.duration;
            const bool callsBack = done || run.hasOnUpdate;
            run.apply(run, t);
            if (callsBack) [[unlikely]]
                afterApply(i, done);
        }
    }
    // Every tween of this pass had a live target when it was looked at or nothing had been
    // destroyed; those added since were set to live targets (or carry kCheckTarget).
    _targetsAliveAt = passStart;
    removeEnded();
}

bool TweenManager::prepareFrame(size_t index, float& dt, bool targetMayBeGone) {
    Run& run = _runs[index];
    if (run.ended()) return false;
    Tween& tween = *_tweens[index];
    if (targetMayBeGone || (run.state & Run::kCheckTarget) != 0) {
        if (tween.targetLost()) {
            markEnded(index);
            return false;
        }
        run.state &= static_cast<uint8_t>(~Run::kCheckTarget);
    }
    if (run.started()) return true;
    if (!tween._delaySet) {
        tween._delayLeft = tween._delay;
        tween._delaySet = true;
    }
    tween._delayLeft -= dt;
    // A tiny tolerance keeps sums of frame times from missing the frame they add up in.
    if (tween._delayLeft > 1e-6f) return false;
    dt = std::max(0.0f, -tween._delayLeft);
    start(index);
    return !_runs[index].ended();
}

void TweenManager::start(size_t index) {
    Tween& tween = *_tweens[index];
    _runs[index].state |= Run::kStarted;
    // The getters may call out: values are taken first and written to the record after.
    float start[4] = {};
    tween.begin(start);
    std::memcpy(_runs[index].start, start, sizeof start);
    if (tween._speed) {
        float end[4];
        std::memcpy(end, _runs[index].end, sizeof end);
        const float duration = *tween._speed > 0.0f ? tween.distance(end) / *tween._speed : 0.0f;
        _runs[index].duration = duration;
    }
}

void TweenManager::afterApply(size_t index, bool done) {
    Tween& tween = *_tweens[index];
    // A tween killed by its own setter or onUpdate calls nothing more.
    if (_runs[index].ended()) return;
    if (_runs[index].hasOnUpdate) tween._onUpdate();
    if (!done || _runs[index].ended()) return;
    markEnded(index);
    if (tween._onComplete) tween._onComplete();
    if (tween._onKill) tween._onKill();
}

void TweenManager::markEnded(size_t index) {
    _runs[index].state |= Run::kEnded;
    _endedSinceSweep = true;
}

void TweenManager::finish(Tween& tween, bool complete) {
    const size_t index = tween._index;
    if (_runs[index].ended()) return;
    Busy busy(*this);
    markEnded(index);
    if (tween.targetLost()) return;
    if (complete) {
        if (!_runs[index].started()) start(index);
        const Run& run = _runs[index];
        run.apply(run, 1.0f);
        if (tween._onComplete) tween._onComplete();
    }
    if (tween._onKill) tween._onKill();
}

void TweenManager::removeEnded() {
    // Only after a tween ended: at thousands of tweens the sweep itself is a cost.
    if (_busy > 0 || !_endedSinceSweep) return;
    _endedSinceSweep = false;
    size_t kept = 0;
    for (size_t i = 0; i < _runs.size(); ++i) {
        if (_runs[i].ended()) {
            _tweens[i]->_manager = nullptr;
            continue;
        }
        if (kept != i) {
            _runs[kept] = _runs[i];
            _tweens[kept] = std::move(_tweens[i]);
        }
        _tweens[kept]->_index = kept;
        ++kept;
    }
    _runs.resize(kept);
    _tweens.resize(kept);
}

bool TweenManager::targets(const Tween& tween, const Object* target) {
    const Object* own = tween._target.get();
    if (!own || !target) return false;
    if (own == target) return true;
    const auto* component = dynamic_cast<const Component*>(own);
    return component && static_cast<const Object*>(&component->sceneObject()) == target;
}

int TweenManager::killTweensOf(const Object* target, bool complete) {
    int killed = 0;
    const auto tweens = _tweens;
    for (const auto& tween : tweens)
        if (tween->isActive() && targets(*tween, target)) {
            finish(*tween, complete);
            ++killed;
        }
    removeEnded();
    return killed;
}

int TweenManager::killAll(bool complete) {
    int killed = 0;
    const auto tweens = _tweens;
    for (const auto& tween : tweens)
        if (tween->isActive()) {
            finish(*tween, complete);
            ++killed;
        }
    removeEnded();
    return killed;
}

bool TweenManager::isTweening(const Object* target) const {
    for (size_t i = 0; i < _runs.size(); ++i)
        if (!_runs[i].ended() && targets(*_tweens[i], target)) return true;
    return false;
}

size_t TweenManager::activeCount() const {
    size_t active = 0;
    for (const Run& run : _runs) active += run.ended() ? 0 : 1;
    return active;
}

}  // namespace engine
