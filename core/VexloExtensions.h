#pragma once
// The helpers components use: event registrations keyed by the component's scene object, sends
// that do nothing without a dispatcher, and the element helpers (alpha, scale, one coordinate,
// a random value in a range). The coordinate and scale setters take any transform, rect
// transforms included.

#include <string>

#include "core/Dispatcher.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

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
        if (dispatcher) dispatcher->dispatchFromLiveSender<TEventData>(child->sceneObject(), e, localPropagation);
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

    /// Keeps the colour and replaces its alpha.
    static void setAlpha(engine::Image& image, float alpha) { image.color.a = alpha; }
    static void setAlpha(engine::Text& text, float alpha) { text.color.a = alpha; }

    /// Sets the local scale to (scale, scale, scale).
    static void setScale(engine::Transform& rectTransform, float scale) {
        rectTransform.setLocalScale(engine::Vector3(scale));
    }
    /// Replace one coordinate of the world position and return the value it had.
    static float setX(engine::Transform& rectTransform, float x) { return replaceCoordinate(rectTransform, 0, x); }
    static float setY(engine::Transform& rectTransform, float y) { return replaceCoordinate(rectTransform, 1, y); }
    static float setZ(engine::Transform& rectTransform, float z) { return replaceCoordinate(rectTransform, 2, z); }
    /// Uniform float in [vector.x, vector.y].
    static float random(const engine::Vector2& vector) { return engine::Random::range(vector.x, vector.y); }

private:
    static float replaceCoordinate(engine::Transform& transform, int axis, float value) {
        engine::Vector3 position = transform.position();
        const float previous = position[axis];
        position[axis] = value;
        transform.setPosition(position);
        return previous;
    }
};

}  // namespace Vexlo
