#pragma once
// An input source that tests drive: what is set here is what the next frames see, and it stays
// until changed (the wheel, which is a per-frame movement, is cleared after each poll). Changes
// are kept in order as a device's events are: a press and its release made between two frames
// are seen as a press in one frame and a release in the next.

#include "engine/input/InputEventQueue.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    void touchDown(int fingerId, const Vector2& position) { _events.touchDown(fingerId, position); }
    /// Ignored for a finger that is not down.
    void touchMove(int fingerId, const Vector2& position) { _events.touchMove(fingerId, position); }
    void touchUp(int fingerId) { _events.touchUp(fingerId); }

    void setMousePosition(const Vector2& position) { _events.mousePosition(position); }
    void setMouseButton(MouseButton button, bool down) { _events.mouseButton(button, down); }
    void scroll(const Vector2& delta) { _events.scroll(delta); }
    void setKey(KeyCode key, bool down) { _events.key(key, down); }
    void setAxis(GamepadAxis axis, float value) { _events.axis(axis, value); }

    RawInputState poll() override { return _events.takeFrame(); }

private:
    InputEventQueue _events;
};

}  // namespace engine
