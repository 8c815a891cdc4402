#include "core/EventSubscriptions.h"

#include "engine/base/Log.h"

namespace Vexlo {

EventSubscriptions::~EventSubscriptions() {
    if (!_subscribed) return;
    // A list that goes before its owner's scene object is misused: say so. Once the object is
    // gone there is nothing to remove by key; the dispatcher's purge drops its entries.
    if (_listener)
        engine::Log::warning("[EventSubscriptions] Destroyed while subscribed; its handlers are removed now. "
                             "Call unsubscribe() in onDisable.");
    unsubscribe();
}

void EventSubscriptions::subscribe(engine::Component& owner) {
    if (_subscribed) return;
    _subscribed = true;
    _listener = &owner.sceneObject();
    // Without a dispatcher nothing is registered, as with the extension helpers.
    Dispatcher* dispatcher = Dispatcher::instance();
    if (!dispatcher) return;
    for (const auto& entry : _entries) entry->addTo(*dispatcher, &owner.sceneObject());
}

void EventSubscriptions::unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    // A dead scene object's entries cannot be removed by key; the dispatcher's purge drops them.
    engine::SceneObject* listener = _listener.get();
    _listener.reset();
    if (!listener) return;
    Dispatcher* dispatcher = Dispatcher::instance();
    if (!dispatcher) return;
    for (const auto& entry : _entries) entry->removeFrom(*dispatcher, listener);
}

void EventSubscriptions::addEntry(const Entry& entry) const {
    engine::SceneObject* listener = _listener.get();
    Dispatcher* dispatcher = Dispatcher::instance();
    if (listener && dispatcher) entry.addTo(*dispatcher, listener);
}

}  // namespace Vexlo
