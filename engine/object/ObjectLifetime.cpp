#include "engine/object/ObjectLifetime.h"

#include <algorithm>
#include <cstddef>

namespace engine {

ObjectLifetime::State& ObjectLifetime::state() {
    static State s;
    return s;
}

void ObjectLifetime::setClock(std::function<double()> now) { state().clock = std::move(now); }

double ObjectLifetime::now() { return state().clock ? state().clock() : 0.0; }

void ObjectLifetime::enqueue(Object& object, float delay) {
    state().pending.push_back({object.liveness(), now() + std::max(0.0f, delay)});
}

void ObjectLifetime::applyPending() {
    State& s = state();
    // A destruction may queue more (an onDestroy destroying another object); keep going until
    // nothing due is left. Each pass removes what it handles, so this ends.
    for (;;) {
        // The tolerance of the task waits, applied once (not also when queuing, where it would
        // cancel out): sums of frame times such as 0.1 + 0.1 + 0.1 reach a delay of 0.3.
        constexpr double kTolerance = 1e-6;
        const double time = now() + kTolerance;
        // The due ones move out in request order and the rest close up, into a list kept between
        // calls (taken, so that a nested call gets one of its own): a destruction allocates nothing.
        std::vector<std::shared_ptr<ObjectLiveness>> due = std::move(s.due);
        due.clear();
        size_t kept = 0;
        for (size_t i = 0; i < s.pending.size(); ++i) {
            if (s.pending[i].dueTime <= time) {
                due.push_back(std::move(s.pending[i].liveness));
            } else {
                if (kept != i) s.pending[kept] = std::move(s.pending[i]);
                ++kept;
            }
        }
        s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(kept), s.pending.end());
        const bool nothingDue = due.empty();
        for (auto& liveness : due)
            if (liveness->object) destroyNow(*liveness->object);
        due.clear();
        s.due = std::move(due);
        if (nothingDue) return;
    }
}

size_t ObjectLifetime::pendingCount() { return state().pending.size(); }

void ObjectLifetime::clear() { state().pending.clear(); }

}  // namespace engine
