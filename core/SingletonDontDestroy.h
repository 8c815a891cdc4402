#pragma once
// A singleton component whose scene object moves to the persistent area when it is created, so
// it survives every later scene load.

#include <string>

#include "core/SingletonState.h"
#include "core/TypeNames.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Vexlo {

template <class T>
class SingletonDontDestroy : public engine::Component {
public:
    /// Like BaseSingleton::instance, but silent when nothing is found or after quitting.
    static T* instance() {
        using State = detail::SingletonState<T>;
        if (State::isDestroyed()) return nullptr;
        return State::recordedOrFound(
            "[Singleton] Something went really wrong  - there should never be more then 1 singletion! Reopening the "
            "scene might fix it. Thread: ",
            false);
    }

    /// The creation step: records the first instance and moves it to the persistent area;
    /// destroys duplicates at once.
    void awake() override {
        const std::string name = shortClassName<T>();
        if (!detail::SingletonState<T>::recordOrDestroyDuplicate(*this, name)) return;
        engine::World::current().dontDestroyOnLoad(sceneObject());
        engine::Log::info("[" + name + "::Awake] SingletonDontDestroy object initialized.");
    }

    /// The destruction step; empty, for subclasses.
    void onDestroy() override {}

    void onApplicationQuit() override { detail::SingletonState<T>::setDestroyed(); }
};

}  // namespace Vexlo
