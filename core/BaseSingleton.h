#pragma once
// A singleton component that belongs to its scene and goes away with it.

#include <string>

#include "core/SingletonState.h"
#include "core/TypeNames.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

template <class T>
class BaseSingleton : public engine::Component {
public:
    /// The recorded instance, else the first active T in the loaded scenes, else null. Null for
    /// every read once the application has begun to quit.
    static T* instance() {
        using State = detail::SingletonState<T>;
        if (State::isDestroyed()) {
            engine::Log::warning("[Singleton] Instance '" + fullClassName<T>() + "' already destroyed. Returning null.");
            return nullptr;
        }
        engine::Ref<T>& slot = State::instance();
        if (!slot) {
            const std::vector<T*> found = State::findActive();
            slot = found.empty() ? nullptr : found.front();
            if (!slot) engine::Log::info(fullClassName<T>() + " singleton object is not instantiated yet.");
            if (found.size() > 1)
                engine::Log::error(
                    "[Singleton] Something went really wrong - there should never be more then 1 singletion! Reopening "
                    "the scene might fix it. Thread: " +
                    engine::currentThreadName());
        }
        return slot.get();
    }

    /// The creation step: records the first instance, destroys duplicates at once.
    void awake() override {
        using State = detail::SingletonState<T>;
        const std::string name = shortClassName<T>();
        if (!State::instance()) {
            State::instance() = dynamic_cast<T*>(this);
            engine::Log::info("[" + name + "::Awake] BaseSingleton object initialized.");
            return;
        }
        if (sceneObject().componentCount() > 1) {
            engine::Log::info("[" + name + "::Awake] '" + name +
                              "' already created! GameObject has other components, so just destroying newly created "
                              "component.");
            engine::Object::destroyImmediate(this);
        } else {
            engine::Log::info("[" + name + "::Awake] '" + sceneObject().name() +
                              "' already created! Destroying newly created one");
            engine::Object::destroyImmediate(&sceneObject());
        }
    }

    void onApplicationQuit() override { detail::SingletonState<T>::setDestroyed(); }
};

}  // namespace Vexlo
