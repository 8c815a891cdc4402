/*
 * Turns the engine's four contact callbacks into named events and sends them through one shared
 * helper, starting at this component.
 */
#include "util/tasks/CollisionListener.h"

#include "core/EventNames.h"
#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"

namespace {
// The event is a local object and carries a bare pointer, so a receiver must copy what it needs
// before returning. T fixes the event's data type: receivers get a pointer to const for collisions
// and a mutable collider for triggers.
template <class T>
void propagate(engine::Component& from, const char* eventName, T data) {
    Vexlo::Event<T> e(eventName, data);
    Vexlo::VexloExtensions::propagateEvent<T>(engine::Ref<engine::Component>(&from), e);
}
}  // namespace

void CollisionListener::onCollisionEnter(const engine::Collision& collision) {
    propagate<const engine::Collision*>(*this, Vexlo::Events::ON_COLLISION_ENTER, &collision);
}

void CollisionListener::onCollisionExit(const engine::Collision& collision) {
    propagate<const engine::Collision*>(*this, Vexlo::Events::ON_COLLISION_EXIT, &collision);
}

void CollisionListener::onTriggerEnter(engine::Collider& other) {
    propagate<engine::Collider*>(*this, Vexlo::Events::ON_TRIGGER_ENTER, &other);
}

void CollisionListener::onTriggerExit(engine::Collider& other) {
    propagate<engine::Collider*>(*this, Vexlo::Events::ON_TRIGGER_EXIT, &other);
}

ENGINE_REFLECT_DEFINE(CollisionListener)
