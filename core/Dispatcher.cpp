#include "core/Dispatcher.h"

#include <algorithm>

namespace Vexlo {

static_assert(std::is_nothrow_move_constructible_v<detail::ListenerEntry>,
              "growing the entry array must move entries, so that heap call lists keep their place");

namespace detail {

ListenerEntry* ListenerTable::find(const engine::Object* key) {
    for (auto& e : entries)
        if (e.key.unsafeRaw() == key && !e.removed() && e.key.wasSet() && e.key.liveness()->object == key) return &e;
    return nullptr;
}

ListenerEntry* ListenerTable::findReadded(size_t index) {
    const void* identity = entries[index].key.identity();
    for (size_t i = index + 1; i < entries.size(); ++i)
        if (!entries[i].removed() && entries[i].key.identity() == identity) return &entries[i];
    return nullptr;
}

std::string ListenerTable::removedKeyText(size_t index) const {
    for (const auto& [at, text] : removedKeyTexts)
        if (at == index) return text;
    return "null";
}

void ListenerTable::append(engine::Object* key, const std::type_info& type, std::string (*describe)(size_t),
                           CallList calls) {
    ListenerEntry& entry = entries.emplace_back();
    entry.dataType = &type;
    entry.calls = std::move(calls);
    entry.key = key;
    entry.describe = describe;
    entry.refreshFastType();
    ++liveCount;
    changed();
    // Room for the entry's call too, so that the send that rebuilds the calls allocates nothing.
    fastCalls.reserve(entries.capacity());
}

void ListenerTable::replaceCalls(ListenerEntry& entry, CallList calls) {
    // A send may be running the old heap list: it stays where it is until the sends end.
    if (activeSends > 0 && entry.calls.onHeap()) {
        retiredCalls.push_back(entry.calls.releaseHeap());
        changedInSend = true;
    }
    entry.calls = std::move(calls);
    entry.refreshFastType();
    changed();
}

void ListenerTable::erase(ListenerEntry& entry) {
    --liveCount;
    changed();
    if (activeSends > 0) {
        // A tombstone: sends walking the array by index find it in place. Its text is taken now,
        // while the key is surely alive.
        entry.removedAt = changes;
        entry.refreshFastType();
        changedInSend = true;
        const size_t index = static_cast<size_t>(&entry - entries.data());
        removedKeyTexts.emplace_back(index, entry.key ? entry.key->toString() : std::string("null"));
        return;
    }
    entries.erase(entries.begin() + (&entry - entries.data()));
}

void ListenerTable::compact() {
    std::erase_if(entries, [](const ListenerEntry& e) { return e.removed(); });
    changed();
    changedInSend = false;
    retiredCalls.clear();
    removedKeyTexts.clear();
}

void ListenerTable::rebuildCalls(uint64_t destructions) {
    fastType = nullptr;
    callsBuiltAt = changes;
    targetsAliveAt = destructions;
    fastCalls.clear();
    if (entries.empty()) return;
    const std::type_info* type = entries.front().fastType;
    for (const ListenerEntry& entry : entries) {
        // Tombstones, handler lists, free functions, other data types and destroyed targets take
        // the general path.
        const BoundCall& call = entry.calls.single();
        if (!type || entry.fastType != type || !call.liveness->object) {
            fastCalls.clear();
            return;
        }
        FastCall& fast = fastCalls.emplace_back();
        fast.target = call.target;
        std::memcpy(fast.method, call.method, sizeof fast.method);
    }
    fastType = type;
}

EventNames::Slot& EventNames::findOrInsert(std::string_view name, size_t hash) {
    if (Slot* found = find(name, hash)) return *found;
    // At most half full, so that probes stay short and always end.
    if (2 * (_used + 1) > _slots.size()) grow();
    const size_t mask = _slots.size() - 1;
    size_t i = hash & mask;
    while (_slots[i].used) i = (i + 1) & mask;
    Slot& slot = _slots[i];
    slot.used = true;
    slot.hash = hash;
    slot.name = name;
    ++_used;
    return slot;
}

void EventNames::grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots = std::vector<Slot>(old.empty() ? 16 : 2 * old.size());
    const size_t mask = _slots.size() - 1;
    for (Slot& slot : old) {
        if (!slot.used) continue;
        size_t i = slot.hash & mask;
        while (_slots[i].used) i = (i + 1) & mask;
        _slots[i] = std::move(slot);
    }
}

}  // namespace detail

Dispatcher::~Dispatcher() {
    if (!_innermostSend) return;
    // Destroyed by a handler: the running sends still hold its tables. Every frame learns that the
    // dispatcher is gone; the outermost one frees the tables when it ends.
    auto orphans = std::make_unique<Orphans>();
    orphans->names = std::move(_names);
    orphans->detached = std::move(_detached);
    SendFrame* outermost = _innermostSend;
    for (SendFrame* f = _innermostSend; f; f = f->_outer) {
        f->_dispatcher = nullptr;
        outermost = f;
    }
    outermost->_orphans = orphans.release();
}

void Dispatcher::SendFrame::releaseOrphans() {
    delete _orphans;
    _orphans = nullptr;
}

uint64_t Dispatcher::nextLayoutStamp() {
    static uint64_t last = 0;  // main thread only, like every dispatcher call
    return ++last;
}

engine::Object& Dispatcher::globalListener() {
    static engine::Object global("_GlobalListener");
    return global;
}

void Dispatcher::sendEnded(Table& table) {
    if (!table.retired) {
        table.compact();
        return;
    }
    std::erase_if(_detached, [&](const std::unique_ptr<Table>& t) { return t.get() == &table; });
}

Dispatcher::Table& Dispatcher::tableToAddTo(const std::string& eventName) {
    Slot& slot = _names.findOrInsert(eventName, detail::EventNames::hashOf(eventName));
    if (!slot.table || !slot.listed) layoutChanged();
    if (!slot.table) slot.table = std::make_unique<Table>();
    slot.listed = true;
    return *slot.table;
}

void Dispatcher::unlist(Slot& slot) {
    slot.listed = false;
    layoutChanged();
    if (slot.table->activeSends == 0) return;  // kept, empty, for the name's next listener
    slot.table->retired = true;
    _detached.push_back(std::move(slot.table));
}

void Dispatcher::nullcheckOperation(const std::string& eventName) {
    Slot* slot = _names.find(eventName, detail::EventNames::hashOf(eventName));
    if (!slot || !slot->listed) return;
    Table& old = *slot->table;
    const auto keep = [](const detail::ListenerEntry& e) {
        return !e.removed() && dynamic_cast<engine::SceneObject*>(e.key.get()) != nullptr;
    };
    if (old.activeSends == 0) {
        std::erase_if(old.entries, [&](const detail::ListenerEntry& e) { return !keep(e); });
        old.liveCount = old.entries.size();
        old.changed();
        if (old.liveCount == 0) unlist(*slot);
        return;
    }
    // A send in progress keeps the table it started with; the purged copy takes its name, fresh
    // (with no send counted on it, so it drops what it retires as usual).
    auto purged = std::make_unique<Table>();
    for (const auto& e : old.entries)
        if (keep(e)) purged->entries.push_back(e);
    purged->liveCount = purged->entries.size();
    purged->fastCalls.reserve(purged->entries.size());
    old.retired = true;
    _detached.push_back(std::move(slot->table));
    slot->table = std::move(purged);
    if (slot->table->liveCount == 0) slot->listed = false;
    layoutChanged();
}

size_t Dispatcher::listenerCount(const std::string& eventName) const {
    const Table* table = listedTable(eventName, detail::EventNames::hashOf(eventName));
    return table ? table->liveCount : 0;
}

bool Dispatcher::hasEventName(const std::string& eventName) const {
    return listedTable(eventName, detail::EventNames::hashOf(eventName)) != nullptr;
}

void Dispatcher::logMismatch(const char* where, const detail::ListenerEntry& entry) {
    engine::Log::info(std::string(where) + " Delegate signatures is not matched with method signature! " +
                      entry.valueText());
}

void Dispatcher::logRemovedDuringSend(const Table& table, size_t index) {
    engine::Log::warning("[Dispatcher::dispatch] Dictionary does not contain " + table.removedKeyText(index) +
                         ". That means Dictionary is modified in runtime!");
}

}  // namespace Vexlo
