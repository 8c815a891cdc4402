#pragma once
// The record of one send: an event name and one data value.

#include <string>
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
    Event(std::string eventName, TEventData data) : _eventName(std::move(eventName)), _data(std::move(data)) {}

    [[nodiscard]] const std::string& eventName() const override { return _eventName; }
    void setEventName(std::string eventName) { _eventName = std::move(eventName); }
    [[nodiscard]] const TEventData& data() const { return _data; }
    [[nodiscard]] TEventData& data() { return _data; }
    void setData(TEventData data) { _data = std::move(data); }
    /// Set by a handler to end a propagation up the hierarchy; global and local sends ignore it.
    [[nodiscard]] bool stopPropagate() const { return _stopPropagate; }
    void setStopPropagate(bool stop) { _stopPropagate = stop; }

    [[nodiscard]] std::string toString() const { return "Event with type of data " + engine::fullTypeName<TEventData>(); }

private:
    std::string _eventName;
    TEventData _data;
    bool _stopPropagate = false;
};

}  // namespace Vexlo
