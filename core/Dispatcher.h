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
// Beside the entries, a table keeps a compact array of their calls (target and method) that
// sends run straight through while neither the table nor any object has changed since it was
// built. Sending and re-registering under a known name allocate nothing.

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

/// The call of a live entry holding one method call, as the send loop makes it.
struct FastCall {
    engine::Object* target = nullptr;
    alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
};

/// The listener entries of one event name, in insertion order.
struct ListenerTable {
    // Read first by every send. `fastType` is set while `fastCalls` holds, in entry order, the call of
    // every entry, each entry being one method call of that data type whose target was alive when
    // the destruction count was `targetsAliveAt`; any change of the table clears it.
    const std::type_info* fastType = nullptr;
    uint64_t targetsAliveAt = 0;
    uint64_t changes = 0;  // changes so far; a send compares removal stamps with it
    std::vector<FastCall> fastCalls;
    std::vector<ListenerEntry> entries;  // tombstones only while sends run
    size_t liveCount = 0;
    uint64_t callsBuiltAt = ~uint64_t{0};  // `changes` when `fastCalls` was last built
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
    /// Counts a change of the entries: sends running on the table notice it, `fastCalls` is stale.
    void changed() {
        ++changes;
        fastType = nullptr;
    }
    /// True when `fastCalls` may be out of date: the entries changed or some object was destroyed
    /// since it was built.
    [[nodiscard]] bool callsStale(uint64_t destructions) const {
        return callsBuiltAt != changes || targetsAliveAt != destructions;
    }
    /// Builds `fastCalls` anew; `fastType` is set again when every entry qualifies.
    void rebuildCalls(uint64_t destructions);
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
    [[gnu::always_inline]] inline void dispatch(engine::Object* sender, Event<TEventData>& eventData, bool localPropagation) {
        engine::Object* const liveSender = sender && sender->isAlive() ? sender : nullptr;
        send(liveSender, !liveSender || SenderPin::staysInMemory(*liveSender), eventData, localPropagation);
    }
    /// The same from the scene object of a live component (the sending helpers check it): a
    /// component is destroyed before or with its scene object, so the sender is known to live.
    template <class TEventData>
    [[gnu::always_inline]] inline void dispatchFromLiveSender(engine::SceneObject& sender, Event<TEventData>& eventData,
                                                              bool localPropagation) {
        send(&sender, true, eventData, localPropagation);
    }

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
            : _dispatcher(&dispatcher), _table(table), _outer(dispatcher._innermostSend) {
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
        /// Records the keys of this send, before the entry by entry loop (the quick loop needs them
        /// only if it hands over to that one).
        void setKeys(size_t keyCount, uint64_t start) {
            _keyCount = keyCount;
            _start = start;
        }
        /// False once the dispatcher is destroyed. A destroyed dispatcher is buried (its memory
        /// kept until the end of the frame); one freed during the send clears `_dispatcher`.
        [[nodiscard]] bool dispatcherAlive() const { return _dispatcher && _dispatcher->isAlive(); }

    private:
        friend class Dispatcher;
        Dispatcher* _dispatcher;  // null once the dispatcher's memory is gone
        Table& _table;
        // The keys of this send are the entries present when it began: entries appended later lie
        // beyond `_keyCount`, entries removed later stay as tombstones stamped after `_start`.
        size_t _keyCount = 0;
        uint64_t _start = 0;
        SendFrame* _outer;
        Orphans* _orphans = nullptr;  // owned; set on the outermost frame when the dispatcher died
        void releaseOrphans();
    };

    /// The sender as a send hands it to each handler: itself while it lives, null once destroyed
    /// (null throughout for a sender destroyed before the send). A scene object needs no reference
    /// for that: destroyed, it is buried (its memory kept until the end of the frame), so it can
    /// still be asked. Any other object is held by a weak reference, as its owner may free it
    /// during the send.
    class SenderPin {
    public:
        explicit SenderPin(engine::Object* liveSender) : _sender(liveSender) {
            if (liveSender && !staysInMemory(*liveSender)) _held = liveSender;
        }
        /// For a sender known to stay in memory until the send ends (or null): holds nothing.
        static SenderPin unheld(engine::Object* liveSender) { return SenderPin(liveSender, Unheld{}); }
        /// True for a scene object (the sending helpers' senders); other types are not asked.
        static bool staysInMemory(const engine::Object& sender) {
            return &typeid(sender) == &typeid(engine::SceneObject);
        }
        [[nodiscard]] engine::Object* get() const {
            if (_held.wasSet()) return _held.get();
            return _sender && _sender->isAlive() ? _sender : nullptr;
        }

    private:
        struct Unheld {};
        SenderPin(engine::Object* liveSender, Unheld) : _sender(liveSender) {}
        engine::Object* _sender;
        engine::Ref<engine::Object> _held;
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
    /// Runs an entry's calls when its data type matches; false (nothing run) otherwise. `Sender`
    /// is a Ref or a SenderPin: each call is given the sender as it is then.
    template <class TEventData, class Sender>
    static bool invokeIfMatching(const detail::ListenerEntry& entry, const Sender& sender,
                                 Event<TEventData>& eventData);
    template <class TEventData, class Sender>
    static void invokeEntry(const detail::ListenerEntry& entry, const Sender& sender, Event<TEventData>& eventData);
    /// The call of a table whose `fastCalls` are current: its target is known to be alive.
    template <class TEventData>
    static void invokeFast(const detail::FastCall& call, engine::Object* sender, Event<TEventData>& eventData) {
        typename EventHandler<TEventData>::Method method;
        std::memcpy(&method, call.method, sizeof(method));
        (call.target->*method)(sender, eventData);
    }
    /// A send from `liveSender` (null for a destroyed sender). `senderStaysInMemory`: the sender
    /// can be asked whether it lives until the send ends without holding a reference to it.
    template <class TEventData>
    [[gnu::always_inline]] inline void send(engine::Object* liveSender, bool senderStaysInMemory,
                                            Event<TEventData>& eventData, bool localPropagation);
    /// A global send through the table's `fastCalls` when they are current and cover it (one call,
    /// or several from a sender that stays in memory); false, with nothing sent, otherwise.
    template <class TEventData>
    [[gnu::always_inline]] inline bool sendQuickly(engine::Object* liveSender, bool senderStaysInMemory, Table& table,
                                                   Event<TEventData>& eventData, uint64_t destructions);
    /// A global send to a table whose `fastCalls` are current, with more than one call, from a
    /// sender that stays in memory.
    template <class TEventData>
    [[gnu::noinline]] void sendToCalls(engine::Object* liveSender, Table& table, Event<TEventData>& eventData,
                                       uint64_t destructions);
    /// Every other send: a local one, or one to a table whose `fastCalls` are stale or do not cover
    /// it (handler lists, free functions, other data types, destroyed targets, tombstones).
    template <class TEventData>
    [[gnu::noinline]] void sendThroughTable(engine::Object* liveSender, bool senderStaysInMemory, Table& table,
                                            Event<TEventData>& eventData, bool localPropagation);
    /// The entry by entry loop of a global send, from the key at `from` on. `careful` checks the
    /// dispatcher before every entry (once the table changed or an object was destroyed).
    template <class TEventData>
    static void sendToEntries(const SendFrame& frame, size_t from, const SenderPin& sender,
                              Event<TEventData>& eventData, bool careful);
    template <class TEventData>
    [[gnu::noinline]] static void sendToUncommonEntry(Table& table, size_t index, uint64_t sendStart,
                                                      const SenderPin& sender, Event<TEventData>& eventData);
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

template <class TEventData, class Sender>
void Dispatcher::invokeEntry(const detail::ListenerEntry& entry, const Sender& sender, Event<TEventData>& eventData) {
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

template <class TEventData, class Sender>
bool Dispatcher::invokeIfMatching(const detail::ListenerEntry& entry, const Sender& sender,
                                  Event<TEventData>& eventData) {
    if (!entry.holds(typeid(TEventData))) return false;
    invokeEntry(entry, sender, eventData);
    return true;
}

template <class TEventData>
void Dispatcher::send(engine::Object* liveSender, bool senderStaysInMemory, Event<TEventData>& eventData,
                      bool localPropagation) {
    // Inlined into the senders: the commonest sends go straight to their calls.
    Table* found = listedTable(eventData);
    if (!found) return;
    Table& table = *found;
    if (!localPropagation &&
        sendQuickly(liveSender, senderStaysInMemory, table, eventData, engine::Object::destructionCount()))
        [[likely]]
        return;
    sendThroughTable(liveSender, senderStaysInMemory, table, eventData, localPropagation);
}

template <class TEventData>
bool Dispatcher::sendQuickly(engine::Object* liveSender, bool senderStaysInMemory, Table& table,
                             Event<TEventData>& eventData, uint64_t destructions) {
    // While the table has not changed and no object has been destroyed since its fast calls
    // were built, every target in them is alive without asking it.
    if (table.fastType != &typeid(TEventData) || table.targetsAliveAt != destructions) return false;
    if (table.fastCalls.size() == 1) {
        // One call: nothing can destroy the sender before it, and nothing of the table is read
        // once it is made, so it needs neither a pin on the sender nor a frame on the table.
        invokeFast(table.fastCalls.front(), liveSender, eventData);
        return true;
    }
    if (!senderStaysInMemory) return false;
    sendToCalls(liveSender, table, eventData, destructions);
    return true;
}

template <class TEventData>
void Dispatcher::sendToCalls(engine::Object* liveSender, Table& table, Event<TEventData>& eventData,
                             uint64_t destructions) {
    SendFrame frame(*this, table);
    const detail::FastCall* const first = table.fastCalls.data();
    const detail::FastCall* const end = first + table.fastCalls.size();
    const detail::FastCall* call = first;
    // While the table stands still (so `fastCalls` stays where it is) and no object is destroyed
    // (so the sender, the dispatcher and the targets live), the loop asks nothing else. Once
    // either moves, the rest of the send goes entry by entry. There are at least two calls.
    const uint64_t start = table.changes;
    do {
        invokeFast(*call++, liveSender, eventData);
        if (table.changes != start || engine::Object::destructionCount() != destructions) [[unlikely]] {
            frame.setKeys(static_cast<size_t>(end - first), start);
            sendToEntries(frame, static_cast<size_t>(call - first), SenderPin::unheld(liveSender), eventData, true);
            return;
        }
    } while (call != end);
}

template <class TEventData>
void Dispatcher::sendThroughTable(engine::Object* liveSender, bool senderStaysInMemory, Table& table,
                                  Event<TEventData>& eventData, bool localPropagation) {
    if (localPropagation) {
        const SenderPin pin(liveSender);
        SendFrame frame(*this, table);
        const detail::ListenerEntry* entry = liveSender ? table.find(liveSender) : nullptr;
        if (entry && !invokeIfMatching(*entry, pin, eventData)) logMismatch("[Dispatcher::dispatch]", *entry);
        return;
    }
    const uint64_t destructions = engine::Object::destructionCount();
    if (table.callsStale(destructions)) table.rebuildCalls(destructions);
    if (sendQuickly(liveSender, senderStaysInMemory, table, eventData, destructions)) return;
    const SenderPin pin(liveSender);
    SendFrame frame(*this, table);
    frame.setKeys(table.entries.size(), table.changes);
    sendToEntries(frame, 0, pin, eventData, false);
}

template <class TEventData>
void Dispatcher::sendToEntries(const SendFrame& frame, size_t from, const SenderPin& sender,
                               Event<TEventData>& eventData, bool careful) {
    Table& table = frame._table;
    const size_t count = frame._keyCount;
    const uint64_t sendStart = frame._start;
    const std::type_info& type = typeid(TEventData);
    const uint64_t destructions = engine::Object::destructionCount();
    for (size_t i = from; i < count; ++i) {
        if (careful) {
            // A handler may have destroyed the dispatcher itself; this send ends with it.
            if (!frame.dispatcherAlive()) return;
        }
        // Indexed anew each time: a handler may have grown the array.
        const detail::ListenerEntry& entry = table.entries[i];
        if (entry.fastType == &type) {
            // One method call of this data type, copied out before it runs; a sender destroyed
            // by an earlier handler is passed as null.
            EventHandler<TEventData>::invokeMethod(entry.calls.single().view(), sender.get(), eventData);
        } else {
            sendToUncommonEntry(table, i, sendStart, sender, eventData);
        }
        if (!careful && engine::Object::destructionCount() != destructions) careful = true;
    }
}

template <class TEventData>
void Dispatcher::sendToUncommonEntry(Table& table, size_t index, uint64_t sendStart, const SenderPin& sender,
                                     Event<TEventData>& eventData) {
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
