#pragma once
// The string-keyed event hub: handlers are registered per event name and per listener object
// (a scene object, or the global key), and sends reach them globally, locally or up a hierarchy.
//
// Sends are re-entrant. A global send covers the listener keys its table had when it started and
// keeps using that table: a listener added during the send is not called by it, a listener
// removed before its turn is reported and skipped (unless it was added again by then: then it is
// called), and a handler list being invoked runs to its end whatever its handlers change.
//
// Layout (see docs/ARCHITECTURE.md): each event name owns a flat array of entries holding the
// bound calls inline. While sends walk a table, a removed entry stays in place as a tombstone
// and new entries are appended, so a send walks the array by index and needs no snapshot.
// Sending and re-registering under a known name allocate nothing.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Event.h"
#include "core/EventHandler.h"
#include "core/SingletonDontDestroy.h"
#include "engine/base/Log.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

namespace detail {

struct ListenerEntry {
    // Read by every send: the data type while the entry is in the table and holds one method
    // call, else null (then the send takes the general path).
    const std::type_info* fastType = nullptr;
    CallList calls;
    // Read by registration, by the general path and by messages.
    uint64_t removedAt = 0;  // 0 while in the table; else the table's change count at removal
    const std::type_info* dataType = nullptr;
    engine::Ref<engine::Object> key;
    std::string (*describe)(size_t calls) = nullptr;  // the handler value's text

    [[nodiscard]] bool removed() const { return removedAt != 0; }
    [[nodiscard]] bool holds(const std::type_info& type) const { return dataType == &type || *dataType == type; }
    [[nodiscard]] std::string valueText() const { return describe(calls.size()); }
    void refreshFastType() {
        fastType = !removed() && calls.size() == 1 && calls.begin()->target ? dataType : nullptr;
    }
};

/// The listener entries of one event name, in insertion order.
struct ListenerTable {
    std::vector<ListenerEntry> entries;  // tombstones only while sends run
    size_t liveCount = 0;
    uint64_t changes = 0;  // structural changes so far; a send compares removal stamps with it
    int activeSends = 0;
    bool retired = false;       // no longer under its name; freed when its last send ends
    bool changedInSend = false;  // holds tombstones or kept lists to drop when the sends end
    // Kept while sends run: heap call lists replaced under them, and the texts of removed keys.
    std::vector<std::vector<BoundCall>> retiredCalls;
    std::vector<std::pair<size_t, std::string>> removedKeyTexts;  // entry index, key text

    /// The entry of a live key (tombstones excluded).
    ListenerEntry* find(const engine::Object* key);
    /// The entry holding the same key as the tombstone at `index` again, if any.
    ListenerEntry* findReadded(size_t index);
    [[nodiscard]] std::string removedKeyText(size_t index) const;
    void append(engine::Object* key, const std::type_info& type, std::string (*describe)(size_t), CallList calls);
    void replaceCalls(ListenerEntry& entry, CallList calls);
    void erase(ListenerEntry& entry);
    /// Drops tombstones and kept lists; only when no send runs.
    void compact();
};

/// Every event name used so far, each with its table (open addressing, power-of-two size).
/// A name that loses its last listener keeps its slot, unlisted, with its emptied table, so
/// that listening to it again allocates nothing.
class EventNames {
public:
    struct Slot {
        size_t hash = 0;
        std::string name;
        std::unique_ptr<ListenerTable> table;
        bool used = false;
        bool listed = false;
    };

    static size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

    /// The slot of `name`, listed or not, else null.
    Slot* find(std::string_view name, size_t hash) {
        if (_slots.empty()) return nullptr;
        const size_t mask = _slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = _slots[i];
            if (!slot.used) return nullptr;
            if (slot.hash == hash && sameText(slot.name, name)) return &slot;
        }
    }
    [[nodiscard]] const Slot* find(std::string_view name, size_t hash) const {
        return const_cast<EventNames*>(this)->find(name, hash);
    }
    Slot& findOrInsert(std::string_view name, size_t hash);

private:
    // Names are short: comparing them in words beats a library call.
    static bool sameText(std::string_view a, std::string_view b) {
        const size_t n = a.size();
        if (n != b.size()) return false;
        const char* p = a.data();
        const char* q = b.data();
        if (n < 8) {
            for (size_t i = 0; i < n; ++i)
                if (p[i] != q[i]) return false;
            return true;
        }
        // Whole words, the last one overlapping the one before when the length is not a multiple.
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(p + i) != word(q + i)) return false;
        return word(p + n - 8) == word(q + n - 8);
    }
    static uint64_t word(const char* at) {
        uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    }
    void grow();

    std::vector<Slot> _slots;
    size_t _used = 0;
};

}  // namespace detail

class Dispatcher : public SingletonDontDestroy<Dispatcher> {
public:
    Dispatcher() = default;
    ~Dispatcher() override;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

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
    [[gnu::always_inline]] inline void dispatch(engine::Object* sender, Event<TEventData>& eventData, bool localPropagation);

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
    using Table = detail::ListenerTable;
    using Slot = detail::EventNames::Slot;
    /// What a dispatcher destroyed during a send leaves to its outermost send.
    struct Orphans {
        detail::EventNames names;
        std::vector<std::unique_ptr<Table>> detached;
    };

    /// One running send, on the stack, linked from the dispatcher. It keeps its table alive:
    /// a table replaced or emptied during the send, or a dispatcher destroyed by a handler,
    /// is freed only when the last send on it ends.
    class SendFrame {
    public:
        SendFrame(Dispatcher& dispatcher, Table& table)
            : _dispatcher(&dispatcher), _liveness(dispatcher.liveness().get()), _table(table),
              _outer(dispatcher._innermostSend) {
            dispatcher._innermostSend = this;
            ++_table.activeSends;
        }
        [[gnu::always_inline]] ~SendFrame() {
            --_table.activeSends;
            if (!_dispatcher) {
                releaseOrphans();
                return;
            }
            _dispatcher->_innermostSend = _outer;
            if (_table.activeSends == 0 && (_table.retired || _table.changedInSend)) _dispatcher->sendEnded(_table);
        }
        SendFrame(const SendFrame&) = delete;
        SendFrame& operator=(const SendFrame&) = delete;
        /// False once the dispatcher is destroyed (its memory may outlive that a little).
        [[nodiscard]] bool dispatcherAlive() const { return _liveness->object != nullptr; }

    private:
        friend class Dispatcher;
        Dispatcher* _dispatcher;
        const engine::ObjectLiveness* _liveness;  // the dispatcher's, or a dead one once it is gone
        Table& _table;
        SendFrame* _outer;
        Orphans* _orphans = nullptr;  // owned; set on the outermost frame when the dispatcher died
        void releaseOrphans();
    };

    /// The table listed under the name, else null.
    Table* listedTable(std::string_view eventName, size_t hash) const {
        const Slot* slot = _names.find(eventName, hash);
        return slot && slot->listed ? slot->table.get() : nullptr;
    }
    /// The same, remembered in the event until the name layout changes.
    template <class TEventData>
    Table* listedTable(const Event<TEventData>& eventData) const {
        auto& lookup = eventData.nameLookup();
        if (lookup.stamp == _layoutStamp) [[likely]]
            return static_cast<Table*>(lookup.table);
        return lookUpAndRemember(lookup, eventData.eventName(), eventData.eventNameHash());
    }
    template <class Lookup>
    [[gnu::noinline]] Table* lookUpAndRemember(Lookup& lookup, std::string_view eventName, size_t hash) const {
        Table* table = listedTable(eventName, hash);
        lookup = {_layoutStamp, table};
        return table;
    }
    /// Called whenever a name's listed table appears, goes or is replaced.
    void layoutChanged() { _layoutStamp = nextLayoutStamp(); }
    static uint64_t nextLayoutStamp();
    /// The name's listed table, made or listed again when needed.
    Table& tableToAddTo(const std::string& eventName);
    /// Takes the name's table off the list; a table that sends still walk lives on until they end.
    void unlist(Slot& slot);
    void sendEnded(Table& table);

    template <class TEventData>
    void propagateRecursively(engine::Object* sender, Table& table, engine::SceneObject* listener,
                              Event<TEventData>& eventData);
    /// Runs an entry's calls when its data type matches; false (nothing run) otherwise.
    template <class TEventData>
    static bool invokeIfMatching(const detail::ListenerEntry& entry, const engine::Ref<engine::Object>& sender,
                                 Event<TEventData>& eventData);
    template <class TEventData>
    static void invokeEntry(const detail::ListenerEntry& entry, const engine::Ref<engine::Object>& sender,
                            Event<TEventData>& eventData);
    /// A tombstone, a handler list, a free function or another data type: the rare cases of a
    /// global send.
    /// Every send but the commonest one.
    template <class TEventData>
    [[gnu::noinline]] void sendThroughTable(engine::Object* sender, Table& table, Event<TEventData>& eventData,
                                            bool localPropagation);
    /// The rest of a global send once some object has been destroyed during it: the dispatcher
    /// and the sender are checked before every entry.
    template <class TEventData>
    [[gnu::noinline]] static void sendCarefully(const SendFrame& frame, size_t from, size_t count, uint64_t sendStart,
                                                const engine::Ref<engine::Object>& sender,
                                                Event<TEventData>& eventData);
    template <class TEventData>
    [[gnu::noinline]] static void sendToUncommonEntry(Table& table, size_t index, uint64_t sendStart,
                                                      const engine::Ref<engine::Object>& sender,
                                                      Event<TEventData>& eventData);
    static void logMismatch(const char* where, const detail::ListenerEntry& entry);
    static void logRemovedDuringSend(const Table& table, size_t index);

    detail::EventNames _names;
    std::vector<std::unique_ptr<Table>> _detached;  // tables that sends still walk
    SendFrame* _innermostSend = nullptr;
    uint64_t _layoutStamp = nextLayoutStamp();  // unique for the whole run, so events cannot mistake it
};

// ---- templates -------------------------------------------------------------------------------

template <class TEventData>
void Dispatcher::add(const std::string& eventName, engine::Object* listener, const EventHandler<TEventData>& handler) {
    if (!listener) return;
    Table& table = tableToAddTo(eventName);
    detail::ListenerEntry* entry = table.find(listener);
    if (!entry) {
        table.append(listener, typeid(TEventData), &EventHandler<TEventData>::describe, handler.calls());
        return;
    }
    if (!entry->holds(typeid(TEventData))) {
        logMismatch("[Dispatcher::add<TEventData>]", *entry);
        return;
    }
    table.replaceCalls(*entry, entry->calls.combine(handler.calls()));
}

template <class TEventData>
void Dispatcher::remove(const std::string& eventName, engine::Object* listener,
                        const EventHandler<TEventData>& handler) {
    Slot* slot = _names.find(eventName, detail::EventNames::hashOf(eventName));
    if (!slot || !slot->listed) return;
    Table& table = *slot->table;
    if (detail::ListenerEntry* entry = table.find(listener)) {
        if (entry->holds(typeid(TEventData))) {
            detail::CallList rest = entry->calls.remove(handler.calls());
            if (rest.empty()) table.erase(*entry);
            else table.replaceCalls(*entry, std::move(rest));
        } else {
            logMismatch("[Dispatcher::remove<TEventData>]", *entry);
        }
    }
    if (table.liveCount == 0) unlist(*slot);
}

template <class TEventData>
void Dispatcher::invokeEntry(const detail::ListenerEntry& entry, const engine::Ref<engine::Object>& sender,
                             Event<TEventData>& eventData) {
    // A sender destroyed at once by an earlier handler is passed as null.
    if (!entry.calls.onHeap()) {
        if (entry.calls.empty()) return;
        // Copied out first: the call may grow the entry array under this entry.
        EventHandler<TEventData>::invokeCall(entry.calls.begin()->view(), sender.get(), eventData);
        return;
    }
    // A heap list is never freed while a send runs (replaced lists are kept), nor moved.
    const detail::BoundCall* end = entry.calls.end();
    for (const detail::BoundCall* call = entry.calls.begin(); call != end; ++call)
        EventHandler<TEventData>::invokeCall(call->view(), sender.get(), eventData);
}

template <class TEventData>
bool Dispatcher::invokeIfMatching(const detail::ListenerEntry& entry, const engine::Ref<engine::Object>& sender,
                                  Event<TEventData>& eventData) {
    if (!entry.holds(typeid(TEventData))) return false;
    invokeEntry(entry, sender, eventData);
    return true;
}

template <class TEventData>
void Dispatcher::dispatch(engine::Object* sender, Event<TEventData>& eventData, bool localPropagation) {
    // Inlined into the senders: the commonest send goes straight to its call.
    Table* found = listedTable(eventData);
    if (!found) return;
    Table& table = *found;
    // The commonest send: one listener holding one method call. Nothing can destroy the sender
    // before that only call, and nothing of the table is read once it is made, so the send needs
    // neither a weak reference to the sender nor a frame guarding the table.
    if (!localPropagation && table.entries.size() == 1 && table.entries.front().fastType == &typeid(TEventData))
        [[likely]] {
        engine::Object* const liveSender = sender && sender->isAlive() ? sender : nullptr;
        EventHandler<TEventData>::invokeMethod(table.entries.front().calls.single().view(), liveSender, eventData);
        return;
    }
    sendThroughTable(sender, table, eventData, localPropagation);
}

template <class TEventData>
void Dispatcher::sendThroughTable(engine::Object* sender, Table& table, Event<TEventData>& eventData,
                                  bool localPropagation) {
    const std::type_info& type = typeid(TEventData);
    const engine::Ref<engine::Object> senderRef(sender);
    SendFrame frame(*this, table);

    if (localPropagation) {
        const detail::ListenerEntry* entry = table.find(sender);
        if (entry && !invokeIfMatching(*entry, senderRef, eventData)) logMismatch("[Dispatcher::dispatch]", *entry);
        return;
    }

    // The keys of this send are the entries present now. Entries appended later lie beyond
    // `count`; entries removed later stay as tombstones stamped after `start`.
    const size_t count = table.entries.size();
    const uint64_t start = table.changes;
    // While no object is destroyed, the sender and the dispatcher are alive without asking them:
    // the loop checks one count, and takes the careful way for the rest once it moves.
    engine::Object* const liveSender = senderRef.get();
    const uint64_t destructions = engine::Object::destructionCount();
    for (size_t i = 0; i < count; ++i) {
        // Indexed anew each time: a handler may have grown the array.
        const detail::ListenerEntry& entry = table.entries[i];
        if (entry.fastType == &type) [[likely]] {
            // The common entry: one method call of this data type, copied out before it runs.
            EventHandler<TEventData>::invokeMethod(entry.calls.single().view(), liveSender, eventData);
        } else {
            sendToUncommonEntry(table, i, start, senderRef, eventData);
        }
        if (engine::Object::destructionCount() != destructions) [[unlikely]] {
            sendCarefully(frame, i + 1, count, start, senderRef, eventData);
            return;
        }
    }
}

template <class TEventData>
void Dispatcher::sendCarefully(const SendFrame& frame, size_t from, size_t count, uint64_t sendStart,
                               const engine::Ref<engine::Object>& sender, Event<TEventData>& eventData) {
    Table& table = frame._table;
    const std::type_info& type = typeid(TEventData);
    for (size_t i = from; i < count; ++i) {
        // A handler may have destroyed the dispatcher itself; this send ends with it.
        if (!frame.dispatcherAlive()) return;
        const detail::ListenerEntry& entry = table.entries[i];
        // A sender destroyed by an earlier handler is passed as null.
        if (entry.fastType == &type) EventHandler<TEventData>::invokeMethod(entry.calls.single().view(), sender.get(), eventData);
        else sendToUncommonEntry(table, i, sendStart, sender, eventData);
    }
}

template <class TEventData>
void Dispatcher::sendToUncommonEntry(Table& table, size_t index, uint64_t sendStart,
                                     const engine::Ref<engine::Object>& sender, Event<TEventData>& eventData) {
    const detail::ListenerEntry* entry = &table.entries[index];
    if (entry->removed()) {
        if (entry->removedAt <= sendStart) return;  // removed before this send began
        entry = table.findReadded(index);
        if (!entry) {
            logRemovedDuringSend(table, index);
            return;
        }
    }
    if (!invokeIfMatching(*entry, sender, eventData)) logMismatch("[Dispatcher::dispatch]", *entry);
}

template <class TEventData>
void Dispatcher::propagate(engine::Object* sender, Event<TEventData>& eventData) {
    auto* senderObject = dynamic_cast<engine::SceneObject*>(sender);
    if (!senderObject) return;
    Table* found = listedTable(eventData);
    if (!found) return;
    Table& table = *found;
    const engine::Ref<engine::Object> senderRef(sender);
    SendFrame frame(*this, table);
    if (const detail::ListenerEntry* entry = table.find(sender)) {
        if (!invokeIfMatching(*entry, senderRef, eventData)) {
            logMismatch("[Dispatcher::propagate]", *entry);
            return;
        }
        if (!senderRef || !senderObject->parentObject() || eventData.stopPropagate()) return;
    }
    if (!senderObject->parentObject()) return;
    propagateRecursively(sender, table, senderObject->parentObject(), eventData);
}

template <class TEventData>
void Dispatcher::propagateRecursively(engine::Object* sender, Table& table, engine::SceneObject* listener,
                                      Event<TEventData>& eventData) {
    // Walk up the ancestors; each one's entry runs at most once, nearest first.
    const engine::Ref<engine::Object> senderRef(sender);
    engine::Ref<engine::SceneObject> current(listener);
    while (current) {
        if (const detail::ListenerEntry* entry = table.find(current.get())) {
            if (invokeIfMatching(*entry, senderRef, eventData) && eventData.stopPropagate()) return;
        }
        if (!current) return;  // destroyed by its own handler
        current = current->parentObject();
    }
}

}  // namespace Vexlo
