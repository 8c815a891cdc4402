#pragma once
// Device changes in the order they happened, handed out frame by frame. A frame takes the changes
// up to the first one that would undo a press or release it has already taken (a key that went
// down coming up again, a finger lifted and landing again); the rest wait for the next frame. So
// a press and its release that arrive between two frames are seen in two frames, and a quick tap,
// several taps in a row or a quick key chord are never lost however slowly the frames come.

#include <deque>
#include <variant>

#include "engine/input/InputSource.h"

namespace engine {

class InputEventQueue {
public:
    /// A finger lands; for a finger already down this is a move.
    void touchDown(int fingerId, const Vector2& position);
    /// Ignored for a finger that is not down when the change is taken.
    void touchMove(int fingerId, const Vector2& position);
    /// Ignored for a finger that is not down when the change is taken.
    void touchUp(int fingerId);
    void mousePosition(const Vector2& position);
    void mouseButton(MouseButton button, bool down);
    void scroll(const Vector2& delta);
    void key(KeyCode key, bool down);
    void axis(GamepadAxis axis, float value);
    /// Forgets every axis (the controller went away).
    void clearAxes();

    /// The state after this frame's changes; the wheel's movement counts for this frame only.
    RawInputState takeFrame();
    /// Changes not yet taken by a frame.
    [[nodiscard]] size_t pending() const { return _pending.size(); }

private:
    struct Touch {
        int fingerId;
        Vector2 position;
        enum class Kind { Down, Move, Up } kind;
    };
    struct MousePosition {
        Vector2 position;
    };
    struct Button {
        MouseButton button;
        bool down;
    };
    struct Key {
        KeyCode key;
        bool down;
    };
    struct Scroll {
        Vector2 delta;
    };
    struct Axis {
        GamepadAxis axis;
        float value;
    };
    struct ClearAxes {};
    using Change = std::variant<Touch, MousePosition, Button, Key, Scroll, Axis, ClearAxes>;

    /// What the frame being taken has pressed or released so far.
    struct FrameChanges;
    /// Applies `change` to the state unless it undoes a press or release of this frame.
    bool apply(const Change& change, FrameChanges& changed);

    std::deque<Change> _pending;
    RawInputState _state;
};

}  // namespace engine
