#pragma once
// Pointer events as the UI delivers them, the handler interfaces a component implements to
// receive them, and the event trigger that forwards them to callbacks.

#include <map>

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {

struct PointerEventData {
    /// The finger (0 for the mouse on a desktop).
    int pointerId = 0;
    /// Screen pixels, origin at the bottom left.
    Vector2 position{0.0f};
    /// Movement since the previous frame.
    Vector2 delta{0.0f};
    /// Where this pointer went down.
    Vector2 pressPosition{0.0f};
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& data) = 0;
};

/// Sent to the handler found when the pointer went down, wherever the pointer is when it comes up.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& data) = 0;
};

/// Sent when the pointer comes up over the object it went down on.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& data) = 0;
};

/// Sent every frame the pointer moves while down, to the handler found when it went down.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& data) = 0;
};

enum class EventTriggerType { PointerDown, PointerUp, Drag };

/// Forwards the pointer events of its object to callbacks registered by type.
class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    UIEvent<PointerEventData&>& trigger(EventTriggerType type) { return _triggers[type]; }

    void onPointerDown(PointerEventData& data) override { _triggers[EventTriggerType::PointerDown].invoke(data); }
    void onPointerUp(PointerEventData& data) override { _triggers[EventTriggerType::PointerUp].invoke(data); }
    void onDrag(PointerEventData& data) override { _triggers[EventTriggerType::Drag].invoke(data); }

private:
    std::map<EventTriggerType, UIEvent<PointerEventData&>> _triggers;

public:
    ENGINE_REFLECT(EventTrigger, "engine.EventTrigger", Component)
};

}  // namespace engine
