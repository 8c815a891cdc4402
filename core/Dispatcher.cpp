#include "core/Dispatcher.h"

#include <algorithm>

namespace Vexlo {

namespace detail {

ListenerEntry* ListenerTable::find(const engine::Object* key) {
    for (auto& e : entries)
        if (e.key.unsafeRaw() == key && e.key.wasSet() && e.key.liveness()->object == key) return &e;
    return nullptr;
}

ListenerEntry* ListenerTable::findSerial(uint64_t serial, size_t hint) {
    if (hint < entries.size() && entries[hint].serial == serial) return &entries[hint];
    auto it = std::lower_bound(entries.begin(), entries.end(), serial,
                               [](const ListenerEntry& e, uint64_t s) { return e.serial < s; });
    return it != entries.end() && it->serial == serial ? &*it : nullptr;
}

void ListenerTable::erase(const engine::Object* key) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const ListenerEntry& e) { return e.key.unsafeRaw() == key && e.key.get() == key; });
    if (it == entries.end()) return;
    if (activeSends > 0) {
        removedDuringSend.emplace_back(it->serial, key->toString());
        retired.push_back(std::move(it->value));
    }
    entries.erase(it);
}

void ListenerTable::replaceValue(ListenerEntry& entry, std::shared_ptr<const HandlerValueBase> value) {
    if (activeSends > 0) retired.push_back(std::move(entry.value));
    entry.value = std::move(value);
}

void ListenerTable::endSend() {
    if (--activeSends > 0) return;
    removedDuringSend.clear();
    retired.clear();
}

std::string ListenerTable::removedKeyText(uint64_t serial) const {
    for (const auto& [removed, text] : removedDuringSend)
        if (removed == serial) return text;
    return "null";
}

}  // namespace detail

engine::Object& Dispatcher::globalListener() {
    static engine::Object global("_GlobalListener");
    return global;
}

Dispatcher::Table Dispatcher::findTable(std::string_view eventName) const {
    auto it = _listeners.find(eventName);
    return it == _listeners.end() ? nullptr : it->second;
}

Dispatcher::SnapshotLease::SnapshotLease(Dispatcher& dispatcher, detail::ListenerTable& table)
    : _dispatcher(&dispatcher), _table(table) {
    auto& pool = dispatcher._snapshots;
    if (dispatcher._sendDepth == pool.size()) pool.push_back(std::make_unique<std::vector<uint64_t>>());
    _serials = pool[dispatcher._sendDepth++].get();
    _serials->clear();
    _table.beginSend();
}

Dispatcher::SnapshotLease::~SnapshotLease() {
    _table.endSend();
    if (_dispatcher) --_dispatcher->_sendDepth;
}

void Dispatcher::nullcheckOperation(const std::string& eventName) {
    auto it = _listeners.find(eventName);
    if (it == _listeners.end()) return;
    // A send in progress keeps the table it started with; the purge stores a new one.
    auto copy = std::make_shared<detail::ListenerTable>(*it->second);
    std::erase_if(copy->entries, [](const detail::ListenerEntry& e) {
        return dynamic_cast<engine::SceneObject*>(e.key.get()) == nullptr;
    });
    if (copy->entries.empty()) _listeners.erase(it);
    else it->second = std::move(copy);
}

size_t Dispatcher::listenerCount(const std::string& eventName) const {
    const Table table = findTable(eventName);
    return table ? table->entries.size() : 0;
}

bool Dispatcher::hasEventName(const std::string& eventName) const { return _listeners.contains(eventName); }

void Dispatcher::logMismatch(const char* where, const detail::HandlerValueBase& value) {
    engine::Log::info(std::string(where) + " Delegate signatures is not matched with method signature! " +
                      value.toString());
}

}  // namespace Vexlo
