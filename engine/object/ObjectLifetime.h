#pragma once
// The queue of pending destructions, applied by the main loop at the end of each frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class ObjectLifetime {
public:
    /// Source of the scaled game time used for delayed destruction (set by the runtime).
    static void setClock(std::function<double()> now);
    static double now();

    static void enqueue(Object& object, float delay);
    /// Destroys every queued object whose time has come, oldest request first. Destructions
    /// requested while this runs (from onDestroy, say) with no delay are applied too.
    static void applyPending();
    /// Number of destructions still queued.
    static size_t pendingCount();
    /// Drops the queue without destroying anything (the owners free the objects).
    static void clear();

private:
    struct Pending {
        std::shared_ptr<ObjectLiveness> liveness;
        double dueTime;
    };
    struct State {
        std::vector<Pending> pending;
        std::vector<std::shared_ptr<ObjectLiveness>> due;  // applyPending's list, kept for reuse
        std::function<double()> clock;
    };
    static State& state();
    static void destroyNow(Object& object) { object.destroyNow(); }
    friend class Object;
};

}  // namespace engine
