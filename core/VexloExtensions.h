#pragma once
// The event helpers components use: registrations keyed by the component's scene object, and
// sends that do nothing without a dispatcher.

#include <string>

#include "core/Dispatcher.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

struct VexloExtensions {
    template <class TEventData>
    static void addListener(engine::Component& child, const std::string& eventName,
                            const EventHandler<TEventData>& handler) {
        if (Dispatcher* dispatcher = Dispatcher::instance())
            dispatcher->add<TEventData>(eventName, &child.sceneObject(), handler);
    }

    template <class TEventData>
    static void removeListener(engine::Component& child, const std::string& eventName,
                               const EventHandler<TEventData>& handler) {
        if (Dispatcher* dispatcher = Dispatcher::instance())
            dispatcher->remove<TEventData>(eventName, &child.sceneObject(), handler);
    }

    /// From a destroyed (or no) component: sends nothing and purges the name's dead listeners.
    template <class TEventData>
    static void dispatchEvent(const engine::Ref<engine::Component>& child, Event<TEventData>& e,
                              bool localPropagation = false) {
        Dispatcher* dispatcher = Dispatcher::instance();
        if (!child) {
            if (dispatcher) dispatcher->nullcheckOperation(e.eventName());
            return;
        }
        if (dispatcher) dispatcher->dispatch<TEventData>(&child->sceneObject(), e, localPropagation);
    }

    /// Same liveness rule as dispatchEvent, then a send up the scene hierarchy.
    template <class TEventData>
    static void propagateEvent(const engine::Ref<engine::Component>& child, Event<TEventData>& e) {
        Dispatcher* dispatcher = Dispatcher::instance();
        if (!child) {
            if (dispatcher) dispatcher->nullcheckOperation(e.eventName());
            return;
        }
        if (dispatcher) dispatcher->propagate<TEventData>(&child->sceneObject(), e);
    }

    /// The child's scene object's component of type T, added when there is none.
    template <class T>
    static T& GetOrAddComponent(engine::Component& child) {
        if (T* found = child.sceneObject().getComponent<T>()) return *found;
        return child.sceneObject().addComponent<T>();
    }
};

}  // namespace Vexlo
