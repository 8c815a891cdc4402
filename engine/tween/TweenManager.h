#pragma once
// The running tweens of the engine and the frame pass that advances them.
//
// The manager is a service of the running engine: made on first use, it registers its update in
// the Animate phase and goes away with the engine (its tweens are dropped without callbacks). A tween added during an
// update (from a callback, say) first advances at the next update, so a zero-delay call never runs inside the call that
// scheduled it.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
public:
    /// The running engine's manager, made on first use.
    static TweenManager& current();
    /// Registers the update with the running engine; use current().
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Takes ownership of a tween and returns its handle.
    TweenHandle add(std::shared_ptr<Tween> tween);

    /// Advances every tween by the frame's time (scaled, or unscaled for tweens that ignore
    /// the time scale); the engine's Animate phase calls it.
    void update();

    /// Kills the tweens whose target is `target` or a component of the scene object `target`;
    /// returns how many.
    int killTweensOf(const Object* target, bool complete = false);
    int killAll(bool complete = false);
    /// True while some tween of `target` (as in killTweensOf) runs.
    [[nodiscard]] bool isTweening(const Object* target) const;
    [[nodiscard]] size_t activeCount() const;

private:
    friend class Tween;
    [[nodiscard]] static bool targets(const Tween& tween, const Object* target);
    void noteEnded() { _endedSinceSweep = true; }
    void removeEnded();

    std::vector<std::shared_ptr<Tween>> _tweens;
    int _updateDepth = 0;
    bool _endedSinceSweep = false;  // some tween ended since the last sweep of the list
};

}  // namespace engine
