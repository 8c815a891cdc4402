#pragma once
// The record of one send: an event name and one data value.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/TypeNames.h"

namespace Vexlo {

class IEvent {
public:
    virtual ~IEvent() = default;
    [[nodiscard]] virtual const std::string& eventName() const = 0;
};

template <class TEventData>
class Event : public IEvent {
public:
    Event(std::string eventName, TEventData data)
        : _eventName(std::move(eventName)), _nameHash(hashOf(_eventName)), _data(std::move(data)) {}

    [[nodiscard]] const std::string& eventName() const override { return _eventName; }
    void setEventName(std::string eventName) {
        _eventName = std::move(eventName);
        _nameHash = hashOf(_eventName);
        _lookup = {};
    }
    /// The name's hash, computed once so that repeated sends of one event do not hash again.
    [[nodiscard]] size_t eventNameHash() const { return _nameHash; }

    /// Where a dispatcher last found this event's name: valid while the dispatcher's name layout
    /// still carries `stamp` (stamps are never reused). Kept by the dispatcher only.
    struct NameLookup {
        uint64_t stamp = 0;
        void* table = nullptr;
    };
    [[nodiscard]] NameLookup& nameLookup() const { return _lookup; }
    [[nodiscard]] const TEventData& data() const { return _data; }
    [[nodiscard]] TEventData& data() { return _data; }
    void setData(TEventData data) { _data = std::move(data); }
    /// Set by a handler to end a propagation up the hierarchy; global and local sends ignore it.
    [[nodiscard]] bool stopPropagate() const { return _stopPropagate; }
    void setStopPropagate(bool stop) { _stopPropagate = stop; }

    [[nodiscard]] std::string toString() const { return "Event with type of data " + engine::fullTypeName<TEventData>(); }

private:
    static size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

    std::string _eventName;
    size_t _nameHash;
    mutable NameLookup _lookup;
    TEventData _data;
    bool _stopPropagate = false;
};

}  // namespace Vexlo
