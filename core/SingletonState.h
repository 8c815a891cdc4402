#pragma once
// Per-class storage shared by the singleton bases.

#include <vector>

#include "engine/object/Ref.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"

namespace Vexlo::detail {

/// `_instance` and `_isDestroyed` of one singleton class. The destroyed flag belongs to the run
/// (engine instance) that quit, so a later engine in the same process (tests) starts clean.
template <class T>
struct SingletonState {
    static engine::Ref<T>& instance() {
        static engine::Ref<T> slot;
        return slot;
    }
    static bool isDestroyed() { return quitRun() != 0 && quitRun() == engine::Application::runId(); }
    static void setDestroyed() { quitRun() = engine::Application::runId(); }

    /// Active components of T in the loaded scenes and the persistent area, in creation order.
    static std::vector<T*> findActive() {
        engine::World* world = engine::World::currentOrNull();
        return world ? world->findObjectsOfType<T>() : std::vector<T*>{};
    }

private:
    static int& quitRun() {
        static int run = 0;
        return run;
    }
};

}  // namespace Vexlo::detail
