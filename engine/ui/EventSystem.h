#pragma once
// Routes pointer input to the UI.
//
// The event system is a service of the running engine: the first canvas creates it, and it runs in
// the Input phase after the input is polled (Input::kPollOrder). Each frame it lays out the
// root canvases, then for every touch: a finger going down hits the topmost graphic under it
// that is a raycast target (highest sorting order of its canvas, then last in hierarchy order;
// overlay canvases only, not under a canvas group that blocks raycasts) and sends pointer-down
// to the nearest handler at or above that graphic. The handlers for up, click and drag are
// chosen at that moment too: up and drag go to them wherever the finger then is; click only
// when the finger comes up over the same handler.

#include <map>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

class EventSystem {
public:
    /// Order within the Input phase.
    static constexpr int kRouteOrder = 0;

    /// The running engine's event system, made (and its frame pass registered) on first use.
    static EventSystem& current();
    /// Registers the frame pass with the running engine; use current().
    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The topmost graphic under a screen point that accepts pointer events, or null.
    [[nodiscard]] Graphic* raycast(const Vector2& screenPoint) const;

    /// The frame pass: layout, then pointer routing.
    void update();

private:
    struct Press {
        Vector2 pressPosition{0.0f};
        Ref<Component> up;
        Ref<Component> click;
        Ref<Component> drag;
    };
    void route();
    std::map<int, Press> _presses;
};

}  // namespace engine
