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
        return State::recordedOrFound(
            "[Singleton] Something went really wrong - there should never be more then 1 singletion! Reopening the "
            "scene might fix it. Thread: ",
            true);
    }

    /// The creation step: records the first instance, destroys duplicates at once.
    void awake() override {
        const std::string name = shortClassName<T>();
        if (detail::SingletonState<T>::recordOrDestroyDuplicate(*this, name))
            engine::Log::info("[" + name + "::Awake] BaseSingleton object initialized.");
    }

    void onApplicationQuit() override { detail::SingletonState<T>::setDestroyed(); }
};

}  // namespace Vexlo
