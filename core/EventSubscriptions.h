#pragma once
// The event handlers of one component, listed once and registered or removed as a whole.
//
// A component declares its handlers in its constructor with `on`, then calls `subscribe(*this)`
// in onEnable and `unsubscribe()` in onDisable. Both hooks read the same list, so a handler can
// no longer be added in one hook and forgotten (or misspelt) in the other.
//
// - Registrations are keyed by the component's scene object, like VexloExtensions::addListener,
//   and go through the dispatcher's public add/remove, so sends behave exactly as before.
// - Handlers are added in the order they were declared: within one listener entry that is the
//   order they run in.
// - `subscribe` on a subscribed list adds nothing; `unsubscribe` on an unsubscribed one removes
//   nothing. So a repeated onEnable cannot register a handler twice.
// - A list destroyed while subscribed removes its handlers first, and says so when its owner's
//   scene object still lives (a component normally unsubscribes in onDisable, which the engine
//   runs before any destruction).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Dispatcher.h"
#include "core/Event.h"
#include "core/EventHandler.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

class EventSubscriptions {
public:
    EventSubscriptions() = default;
    ~EventSubscriptions();
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;

    /// Declares `handler` for `eventName`. Declared while subscribed, it is registered at once.
    template <class TEventData>
    EventSubscriptions& on(std::string eventName, EventHandler<TEventData> handler) {
        _entries.push_back(std::make_unique<Typed<TEventData>>(std::move(eventName), std::move(handler)));
        if (_subscribed) addEntry(*_entries.back());
        return *this;
    }

    /// Declares `target`'s `method` for `eventName`; the data type comes from the method.
    template <class Target, class TEventData>
    EventSubscriptions& on(std::string eventName, Target* target,
                           void (Target::*method)(engine::Object*, Event<TEventData>&)) {
        return on<TEventData>(std::move(eventName), EventHandler<TEventData>(target, method));
    }

    /// Registers every declared handler under `owner`'s scene object, in declaration order.
    /// Does nothing when already subscribed.
    void subscribe(engine::Component& owner);
    /// Removes every handler `subscribe` registered. Does nothing when not subscribed.
    void unsubscribe();

    [[nodiscard]] bool subscribed() const { return _subscribed; }
    /// Number of declared handlers.
    [[nodiscard]] size_t size() const { return _entries.size(); }

private:
    struct Entry {
        virtual ~Entry() = default;
        virtual void addTo(Dispatcher& dispatcher, engine::Object* listener) const = 0;
        virtual void removeFrom(Dispatcher& dispatcher, engine::Object* listener) const = 0;
    };

    template <class TEventData>
    struct Typed final : Entry {
        Typed(std::string name, EventHandler<TEventData> h) : eventName(std::move(name)), handler(std::move(h)) {}
        void addTo(Dispatcher& dispatcher, engine::Object* listener) const override {
            dispatcher.add<TEventData>(eventName, listener, handler);
        }
        void removeFrom(Dispatcher& dispatcher, engine::Object* listener) const override {
            dispatcher.remove<TEventData>(eventName, listener, handler);
        }
        std::string eventName;
        EventHandler<TEventData> handler;
    };

    void addEntry(const Entry& entry) const;

    std::vector<std::unique_ptr<Entry>> _entries;
    engine::Ref<engine::SceneObject> _listener;  // the owner's scene object while subscribed
    bool _subscribed = false;
};

}  // namespace Vexlo
