#pragma once
// The running tweens of the engine and the frame pass that advances them.
//
// The manager is a service of the running engine: made on first use, it registers its update in
// the Animate phase and goes away with the engine (its tweens are dropped without callbacks). A
// tween added during an update (from a callback, say) first advances at the next update, so a
// zero-delay call never runs inside the call that scheduled it. Tweens advance, complete and call
// back in the order they were added.
//
// Every tween has a record in one contiguous array (see Tween.h); the tween objects sit in a
// parallel array in the same order. Ended tweens keep their place until the next sweep, which
// waits until no update and no kill is running, so that indices stay valid inside callbacks.

#include <cstdint>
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

    /// Takes ownership of a tween lasting `duration` seconds and returns its handle.
    TweenHandle add(std::shared_ptr<Tween> tween, float duration);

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
    friend class TweenHandle;
    using Run = tween_detail::TweenRun;

    /// Holds the sweep off while updates and kills run their callbacks.
    class Busy {
    public:
        explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
        ~Busy() { --_manager._busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& _manager;
    };

    [[nodiscard]] static bool targets(const Tween& tween, const Object* target);
    /// The rare steps before a tween moves in a frame: skips ended tweens, ends those whose
    /// target is gone, counts the delay down and starts the tween (leaving in `dt` the part of
    /// the frame after the start). False when the tween does not move this frame.
    bool prepareFrame(size_t index, float& dt, bool targetMayBeGone);
    /// Takes the start value and, for speed-based tweens, the duration.
    void start(size_t index);
    /// onUpdate, then the completion of a tween that reached its end.
    void afterApply(size_t index, bool done);
    /// Marks the tween ended, before any callback runs.
    void markEnded(size_t index);
    void finish(Tween& tween, bool complete);
    void removeEnded();

    std::vector<Run> _runs;                       // in the order added
    std::vector<std::shared_ptr<Tween>> _tweens;  // the same order
    int _busy = 0;
    bool _endedSinceSweep = false;  // some tween ended since the last sweep of the arrays
    // The destruction count (Object::destructionCount) at which every tween's target was last
    // known alive: while it stands still, a frame need not look at the targets.
    uint64_t _targetsAliveAt = 0;
};

}  // namespace engine
