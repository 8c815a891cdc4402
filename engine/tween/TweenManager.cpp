#include "engine/tween/TweenManager.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"

namespace engine {

TweenManager& TweenManager::current() { return Engine::current().service<TweenManager>(); }

TweenManager::TweenManager() {
    // The engine owns both this service and the system; the system never runs after the
    // service is gone because the engine destroys services only when it ends.
    Engine::current().addSystem(FramePhase::Animate, [this] { update(); });
}

TweenManager::~TweenManager() {
    // A tween kept alive by a caller must not tell a gone manager that it ended.
    for (auto& tween : _tweens) tween->_manager = nullptr;
}

TweenHandle TweenManager::add(std::shared_ptr<Tween> tween) {
    tween->_manager = this;
    if (!tween->isActive()) _endedSinceSweep = true;
    TweenHandle handle(tween);
    _tweens.push_back(std::move(tween));
    return handle;
}

void TweenManager::update() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    ++_updateDepth;
    // Tweens added by callbacks during this pass wait for the next one.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A plain pointer: nothing leaves the list while an update runs (removeEnded waits for
        // the end of the pass), so the tween outlives its callbacks without a reference count.
        Tween* tween = _tweens[i].get();
        tween->advance(tween->ignoreTimeScale ? unscaled : scaled);
    }
    --_updateDepth;
    removeEnded();
}

void TweenManager::removeEnded() {
    // Only after a tween ended: at thousands of tweens the sweep itself is a cost.
    if (_updateDepth > 0 || !_endedSinceSweep) return;
    _endedSinceSweep = false;
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
}

bool TweenManager::targets(const Tween& tween, const Object* target) {
    const Object* own = tween.target.get();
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
            tween->finish(complete);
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
            tween->finish(complete);
            ++killed;
        }
    removeEnded();
    return killed;
}

bool TweenManager::isTweening(const Object* target) const {
    for (const auto& tween : _tweens)
        if (tween->isActive() && targets(*tween, target)) return true;
    return false;
}

size_t TweenManager::activeCount() const {
    size_t active = 0;
    for (const auto& tween : _tweens) active += tween->isActive() ? 1 : 0;
    return active;
}

}  // namespace engine
