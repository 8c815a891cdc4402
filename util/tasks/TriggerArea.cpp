/*
 * Forwards trigger contacts as events. Enter and exit differ only in the event name; both go
 * through one sender, which picks global dispatch or propagation from this component.
 */
#include "util/tasks/TriggerArea.h"

#include <stdexcept>

#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

void TriggerArea::start() {
    // A collider assigned beforehand wins; the object's own is only the fallback.
    if (!_triggerCollider) _triggerCollider = sceneObject().getComponent<engine::Collider>();
    if (!_triggerCollider) throw std::runtime_error(kMissingColliderError);
}

void TriggerArea::onTriggerEnter(engine::Collider& other) { send(_triggerEnterEventName, other); }

void TriggerArea::onTriggerExit(engine::Collider& other) { send(_triggerExitEventName, other); }

void TriggerArea::send(const std::string& eventName, engine::Collider& other) {
    // The event carries a pointer to the other collider, not a copy, so a handler that stores it
    // must mind that collider's lifetime.
    Event<engine::Collider*> e(eventName, &other);
    if (_useGlobalDispatch)
        VexloExtensions::dispatchEvent<engine::Collider*>(engine::Ref<engine::Component>(this), e);
    else
        VexloExtensions::propagateEvent<engine::Collider*>(engine::Ref<engine::Component>(this), e);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::TriggerArea)
