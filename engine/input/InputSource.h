#pragma once
// Where input comes from: a source fills in the raw state of the devices once per frame; Input
// derives what changed since the previous frame.

#include <map>
#include <set>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

/// Keys by name; the values are not those of any device layer.
enum class KeyCode {
    Space, Return, Escape, Backspace, Tab, Up, Down, Left, Right, A, D, S, W, Alpha1, Alpha2, Alpha3,
    LeftControl, RightControl, LeftShift, RightShift
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

/// One finger (or the mouse, which desktops report as finger 0) touching the screen.
struct RawTouch {
    int fingerId = 0;
    Vector2 position{0.0f};  ///< pixels, origin at the bottom left
};

/// Everything a device layer reports for one frame.
struct RawInputState {
    std::vector<RawTouch> touches;  ///< in the order the fingers went down
    Vector2 mousePosition{0.0f};
    std::set<MouseButton> mouseButtons;
    Vector2 mouseScrollDelta{0.0f};  ///< this frame's wheel movement
    std::set<KeyCode> keys;
    std::map<GamepadAxis, float> axes;  ///< each in [-1, 1]; missing axes read 0
};

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Called once at the start of every frame.
    virtual RawInputState poll() = 0;
};

}  // namespace engine
