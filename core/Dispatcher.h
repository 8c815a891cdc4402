#pragma once
// The string-keyed event hub: handlers are registered per event name and per listener object
// (a scene object, or the global key), and sends reach them globally, locally or up a hierarchy.
//
// Sends are re-entrant. A global send walks a snapshot of the listener keys and keeps using the
// listener table it found at the start: a listener added during the send is not called by it, a
// listener removed before its turn is reported and skipped, and a handler list being invoked
// runs to its end whatever its handlers change. Sending allocates nothing once the tables exist.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Event.h"
#include "core/EventHandler.h"
#include "core/SingletonDontDestroy.h"
#include "engine/base/Log.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

namespace detail {

/// One stored handler value with its data type, so that a table can hold several types.
struct HandlerValueBase {
    explicit HandlerValueBase(const std::type_info& type) : dataType(type) {}
    virtual ~HandlerValueBase() = default;
    [[nodiscard]] virtual std::string toString() const = 0;
    const std::type_info& dataType;
};

template <class TEventData>
struct HandlerValue final : HandlerValueBase {
    explicit HandlerValue(EventHandler<TEventData> h) : HandlerValueBase(typeid(TEventData)), handler(std::move(h)) {}
    [[nodiscard]] std::string toString() const override { return handler.toString(); }
    EventHandler<TEventData> handler;
};

struct ListenerEntry {
    uint64_t serial;  // never reused: a snapshot names entries by it
    engine::Ref<engine::Object> key;
    std::shared_ptr<const HandlerValueBase> value;
};

/// Listener key -> handler value, in insertion order (entries stay sorted by serial).
struct ListenerTable {
    std::vector<ListenerEntry> entries;
    // While sends walk this table, replaced handler values are kept alive (a send invokes them
    // by plain pointer) and the texts of removed keys are kept for their warning.
    int activeSends = 0;
    std::vector<std::shared_ptr<const HandlerValueBase>> retired;
    std::vector<std::pair<uint64_t, std::string>> removedDuringSend;

    [[nodiscard]] std::string removedKeyText(uint64_t serial) const;
    void replaceValue(ListenerEntry& entry, std::shared_ptr<const HandlerValueBase> value);
    /// The entry at `hint` when its serial matches (the common case), else a binary search.
    ListenerEntry* findSerial(uint64_t serial, size_t hint);
    void beginSend() { ++activeSends; }
    void endSend();

    ListenerEntry* find(const engine::Object* key);
    void erase(const engine::Object* key);
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace detail

class Dispatcher : public SingletonDontDestroy<Dispatcher> {
public:
    /// The listener key of handlers registered without a listener. Not a scene object.
    static engine::Object& globalListener();

    template <class TEventData>
    void add(const std::string& eventName, const EventHandler<TEventData>& handler) {
        add<TEventData>(eventName, &globalListener(), handler);
    }
    template <class TEventData>
    void add(const std::string& eventName, engine::Object* listener, const EventHandler<TEventData>& handler);

    template <class TEventData>
    void remove(const std::string& eventName, const EventHandler<TEventData>& handler) {
        remove<TEventData>(eventName, &globalListener(), handler);
    }
    template <class TEventData>
    void remove(const std::string& eventName, engine::Object* listener, const EventHandler<TEventData>& handler);

    /// Global send (every listener of the name) or, with `localPropagation`, only the sender's own entry.
    template <class TEventData>
    void dispatch(engine::Object* sender, Event<TEventData>& eventData, bool localPropagation);

    /// Sends to the sender scene object's entry, then to each ancestor's, nearest first, until a
    /// handler sets stopPropagate. Global handlers are never reached.
    template <class TEventData>
    void propagate(engine::Object* sender, Event<TEventData>& eventData);

    /// Drops the entries of `eventName` whose listener is not a live scene object (the global key
    /// included); deletes the name when nothing is left.
    void nullcheckOperation(const std::string& eventName);

    /// Number of listener entries under `eventName` (0 when the name is absent).
    [[nodiscard]] size_t listenerCount(const std::string& eventName) const;
    [[nodiscard]] bool hasEventName(const std::string& eventName) const;

private:
    using Table = std::shared_ptr<detail::ListenerTable>;

    Table findTable(std::string_view eventName) const;
    template <class TEventData>
    void propagateRecursively(engine::Object* sender, const Table& table, engine::SceneObject* listener,
                              Event<TEventData>& eventData);
    template <class TEventData>
    static bool invokeIfMatching(const detail::HandlerValueBase& value, const engine::Ref<engine::Object>& sender,
                                 Event<TEventData>& eventData);
    /// Marks a send in progress on a table for its scope.
    class SendScope {
    public:
        explicit SendScope(detail::ListenerTable& table) : _table(table) { _table.beginSend(); }
        ~SendScope() { _table.endSend(); }
        SendScope(const SendScope&) = delete;
        SendScope& operator=(const SendScope&) = delete;

    private:
        detail::ListenerTable& _table;
    };
    /// A snapshot buffer for one global send, returned when the lease ends (also on exceptions).
    class SnapshotLease {
    public:
        SnapshotLease(Dispatcher& dispatcher, detail::ListenerTable& table);
        ~SnapshotLease();
        SnapshotLease(const SnapshotLease&) = delete;
        SnapshotLease& operator=(const SnapshotLease&) = delete;
        std::vector<uint64_t>& serials() { return *_serials; }
        [[nodiscard]] bool dispatcherAlive() const { return static_cast<bool>(_dispatcher); }

    private:
        engine::Ref<Dispatcher> _dispatcher;
        detail::ListenerTable& _table;
        std::vector<uint64_t>* _serials;
    };

    static void logMismatch(const char* where, const detail::HandlerValueBase& value);

    std::unordered_map<std::string, Table, detail::StringHash, std::equal_to<>> _listeners;
    uint64_t _nextSerial = 1;
    // One snapshot buffer per nesting level of global sends, reused from send to send.
    std::vector<std::unique_ptr<std::vector<uint64_t>>> _snapshots;
    size_t _sendDepth = 0;
};

// ---- templates -------------------------------------------------------------------------------

template <class TEventData>
void Dispatcher::add(const std::string& eventName, engine::Object* listener, const EventHandler<TEventData>& handler) {
    if (!listener) return;
    auto it = _listeners.find(eventName);
    if (it == _listeners.end()) {
        auto table = std::make_shared<detail::ListenerTable>();
        table->entries.push_back({_nextSerial++, listener, std::make_shared<detail::HandlerValue<TEventData>>(handler)});
        _listeners.emplace(eventName, std::move(table));
        return;
    }
    detail::ListenerTable& table = *it->second;
    detail::ListenerEntry* entry = table.find(listener);
    if (!entry) {
        table.entries.push_back({_nextSerial++, listener, std::make_shared<detail::HandlerValue<TEventData>>(handler)});
        return;
    }
    if (entry->value->dataType != typeid(TEventData)) {
        logMismatch("[Dispatcher::add<TEventData>]", *entry->value);
        return;
    }
    const auto& stored = static_cast<const detail::HandlerValue<TEventData>&>(*entry->value);
    table.replaceValue(*entry, std::make_shared<detail::HandlerValue<TEventData>>(stored.handler.combine(handler)));
}

template <class TEventData>
void Dispatcher::remove(const std::string& eventName, engine::Object* listener,
                        const EventHandler<TEventData>& handler) {
    auto it = _listeners.find(eventName);
    if (it == _listeners.end()) return;
    detail::ListenerTable& table = *it->second;
    if (detail::ListenerEntry* entry = table.find(listener)) {
        if (entry->value->dataType == typeid(TEventData)) {
            const auto& stored = static_cast<const detail::HandlerValue<TEventData>&>(*entry->value);
            EventHandler<TEventData> rest = stored.handler.remove(handler);
            if (rest.empty()) table.erase(listener);
            else table.replaceValue(*entry, std::make_shared<detail::HandlerValue<TEventData>>(std::move(rest)));
        } else {
            logMismatch("[Dispatcher::remove<TEventData>]", *entry->value);
        }
    }
    if (table.entries.empty()) _listeners.erase(it);
}

template <class TEventData>
bool Dispatcher::invokeIfMatching(const detail::HandlerValueBase& value, const engine::Ref<engine::Object>& sender,
                                  Event<TEventData>& eventData) {
    if (value.dataType != typeid(TEventData)) return false;
    // A sender destroyed at once by an earlier handler is passed as null.
    static_cast<const detail::HandlerValue<TEventData>&>(value).handler.invoke(sender.get(), eventData);
    return true;
}

template <class TEventData>
void Dispatcher::dispatch(engine::Object* sender, Event<TEventData>& eventData, bool localPropagation) {
    const Table table = findTable(eventData.eventName());
    if (!table) return;
    const engine::Ref<engine::Object> senderRef(sender);

    if (localPropagation) {
        detail::ListenerEntry* entry = table->find(sender);
        if (!entry) return;
        SendScope scope(*table);
        const detail::HandlerValueBase& value = *entry->value;
        if (!invokeIfMatching(value, senderRef, eventData)) logMismatch("[Dispatcher::dispatch]", value);
        return;
    }

    SnapshotLease lease(*this, *table);
    std::vector<uint64_t>& snapshot = lease.serials();
    for (const auto& e : table->entries) snapshot.push_back(e.serial);
    for (size_t i = 0; i < snapshot.size(); ++i) {
        detail::ListenerEntry* entry = table->findSerial(snapshot[i], i);
        if (!entry) {
            engine::Log::warning("[Dispatcher::dispatch] Dictionary does not contain " +
                                 table->removedKeyText(snapshot[i]) +
                                 ". That means Dictionary is modified in runtime!");
            continue;
        }
        const detail::HandlerValueBase& value = *entry->value;
        if (!invokeIfMatching(value, senderRef, eventData)) logMismatch("[Dispatcher::dispatch]", value);
        // A handler may have destroyed the dispatcher itself; the snapshot went with it.
        if (!lease.dispatcherAlive()) return;
    }
}

template <class TEventData>
void Dispatcher::propagate(engine::Object* sender, Event<TEventData>& eventData) {
    auto* senderObject = dynamic_cast<engine::SceneObject*>(sender);
    if (!senderObject) return;
    const Table table = findTable(eventData.eventName());
    if (!table) return;
    const engine::Ref<engine::SceneObject> senderRef(senderObject);
    SendScope scope(*table);
    if (detail::ListenerEntry* entry = table->find(sender)) {
        const detail::HandlerValueBase& value = *entry->value;
        if (!invokeIfMatching(value, senderRef, eventData)) {
            logMismatch("[Dispatcher::propagate]", value);
            return;
        }
        if (!senderRef || !senderObject->parentObject() || eventData.stopPropagate()) return;
    }
    if (!senderObject->parentObject()) return;
    propagateRecursively(sender, table, senderObject->parentObject(), eventData);
}

template <class TEventData>
void Dispatcher::propagateRecursively(engine::Object* sender, const Table& table, engine::SceneObject* listener,
                                      Event<TEventData>& eventData) {
    // Walk up the ancestors; each one's entry runs at most once, nearest first.
    const engine::Ref<engine::Object> senderRef(sender);
    engine::Ref<engine::SceneObject> current(listener);
    while (current) {
        if (detail::ListenerEntry* entry = table->find(current.get())) {
            if (invokeIfMatching(*entry->value, senderRef, eventData) && eventData.stopPropagate()) return;
        }
        if (!current) return;  // destroyed by its own handler
        current = current->parentObject();
    }
}

}  // namespace Vexlo
