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
        const double time = now();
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
