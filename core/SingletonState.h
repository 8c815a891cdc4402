#pragma once
// Per-class storage shared by the singleton bases.

#include <string>
#include <vector>

#include "core/TypeNames.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Vexlo::detail {

/// `_instance` and `_isDestroyed` of one singleton class. The destroyed flag belongs to the run
/// (engine instance) that quit, so a later engine in the same process (tests) starts clean.
template <class T>
struct SingletonState {
    // A class member rather than a function-local static: read on every send, it needs no
    // initialisation guard.
    static engine::Ref<T>& instance() { return _instance; }
    static bool isDestroyed() { return quitRun() != 0 && quitRun() == engine::Application::runId(); }
    static void setDestroyed() { quitRun() = engine::Application::runId(); }

    /// The recorded instance; when there is none, records the first active T of the loaded scenes
    /// and the persistent area (creation order), reporting more than one with `duplicatesError`.
    /// With `logWhenMissing`, a search that finds nothing logs "<full name> singleton object is not
    /// instantiated yet.".
    static T* recordedOrFound(const char* duplicatesError, bool logWhenMissing) {
        if (T* recorded = _instance.get()) [[likely]]
            return recorded;
        return searchAndRecord(duplicatesError, logWhenMissing);
    }

    /// The search of recordedOrFound, out of line: the recorded instance is the common case.
    [[gnu::noinline]] static T* searchAndRecord(const char* duplicatesError, bool logWhenMissing) {
        engine::Ref<T>& slot = instance();
        engine::World* world = engine::World::currentOrNull();
        const std::vector<T*> found = world ? world->findObjectsOfType<T>() : std::vector<T*>{};
        slot = found.empty() ? nullptr : found.front();
        if (!slot && logWhenMissing) engine::Log::info(fullClassName<T>() + " singleton object is not instantiated yet.");
        if (found.size() > 1) engine::Log::error(duplicatesError + engine::currentThreadName());
        return slot.get();
    }

    /// The creation step: records `self` when no instance is recorded (true), otherwise destroys
    /// the duplicate at once (false). An earlier `instance` read may already have recorded `self`
    /// (creation steps run in no fixed order); that is the instance, not a duplicate.
    static bool recordOrDestroyDuplicate(engine::Component& self, const std::string& name) {
        T* const selfAsT = dynamic_cast<T*>(&self);
        if (!instance() || instance().get() == selfAsT) {
            instance() = selfAsT;
            return true;
        }
        if (self.sceneObject().componentCount() > 1) {
            engine::Log::info("[" + name + "::Awake] '" + name +
                              "' already created! GameObject has other components, so just destroying newly created "
                              "component.");
            engine::Object::destroyImmediate(&self);
        } else {
            engine::Log::info("[" + name + "::Awake] '" + self.sceneObject().name() +
                              "' already created! Destroying newly created one");
            engine::Object::destroyImmediate(&self.sceneObject());
        }
        return false;
    }

private:
    static inline engine::Ref<T> _instance;
    static int& quitRun() {
        static int run = 0;
        return run;
    }
};

}  // namespace Vexlo::detail
