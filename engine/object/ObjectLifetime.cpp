#include "engine/object/ObjectLifetime.h"

#include <algorithm>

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
    auto& pending = state().pending;
    // A destruction may queue more (an onDestroy destroying another object); keep going until
    // nothing due is left. Each pass removes what it handles, so this ends.
    for (;;) {
        // The tolerance of the task waits, applied once (not also when queuing, where it would
        // cancel out): sums of frame times such as 0.1 + 0.1 + 0.1 reach a delay of 0.3.
        constexpr double kTolerance = 1e-6;
        const double time = now() + kTolerance;
        std::vector<std::shared_ptr<ObjectLiveness>> due;
        auto kept = std::stable_partition(pending.begin(), pending.end(),
                                          [&](const Pending& p) { return p.dueTime > time; });
        for (auto it = kept; it != pending.end(); ++it) due.push_back(std::move(it->liveness));
        pending.erase(kept, pending.end());
        if (due.empty()) return;
        for (auto& liveness : due) {
            if (liveness->object) destroyNow(*liveness->object);
        }
    }
}

size_t ObjectLifetime::pendingCount() { return state().pending.size(); }

void ObjectLifetime::clear() { state().pending.clear(); }

}  // namespace engine
