#pragma once
// Calls of component hooks. Every hook call goes through here so that an exception escaping a
// hook is logged as an error and the frame goes on.

#include <exception>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Lifecycle {
public:
    /// Runs `call` and logs any exception that escapes it with the hook's and component's names.
    template <class F>
    static void invoke(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            logException(component, hook, e.what());
        } catch (...) {
            logException(component, hook, "unknown exception");
        }
    }

    /// awake (once) and then onEnable, when the object is active in the hierarchy.
    static void activate(Component& component);
    /// onDisable when onEnable ran and onDisable has not; also stops the component's tasks.
    static void deactivate(Component& component);
    /// onDisable (if needed) and then onDestroy (if awake ran); runs at most once.
    static void runDestroyHooks(Component& component);
    static void markStarted(Component& component) { component._started = true; }

    static void logException(const Component& component, const char* hook, const char* what);
};

}  // namespace engine
