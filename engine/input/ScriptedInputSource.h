#pragma once
// An input source that tests drive: the state set here is what the next frame sees, and it stays
// until changed (the wheel, which is a per-frame movement, is cleared after each poll).

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    void touchDown(int fingerId, const Vector2& position);
    /// Ignored for a finger that is not down.
    void touchMove(int fingerId, const Vector2& position);
    void touchUp(int fingerId);

    void setMousePosition(const Vector2& position) { _state.mousePosition = position; }
    void setMouseButton(MouseButton button, bool down);
    void scroll(const Vector2& delta) { _state.mouseScrollDelta += delta; }
    void setKey(KeyCode key, bool down);
    void setAxis(GamepadAxis axis, float value) { _state.axes[axis] = value; }

    RawInputState poll() override;

private:
    RawInputState _state;
};

}  // namespace engine
