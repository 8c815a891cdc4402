#pragma once
// The input of the current frame: the primary pointer, touches, mouse, keys and gamepad axes.
//
// Input's state is a service of the running engine: made on first use, it polls its source in
// the Input phase of every frame (before the UI receives pointer events) and goes away with the
// engine. Without a source every device reads as idle.

#include <memory>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       ///< pixels, origin at the bottom left
    Vector2 deltaPosition{0.0f};  ///< since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Order of the polling system within the Input phase; the UI's event routing runs after it.
    static constexpr int kPollOrder = -100;

    /// Replaces the source for the running engine (tests: a ScriptedInputSource).
    static void setSource(std::shared_ptr<InputSource> source);

    // The primary pointer: the first finger down (the mouse on a desktop).
    /// True while at least one finger is down.
    [[nodiscard]] static bool pointerHeld();
    /// True in the frame the first finger went down after none was.
    [[nodiscard]] static bool pointerPressedThisFrame();
    /// True in the frame the last finger came up.
    [[nodiscard]] static bool pointerReleasedThisFrame();
    /// The first finger's position; the last known one while no finger is down.
    [[nodiscard]] static Vector2 pointerPosition();

    /// Fingers down this frame plus those that came up this frame (phase Ended).
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch getTouch(int index);
    [[nodiscard]] static const std::vector<Touch>& touches();

    [[nodiscard]] static Vector2 mousePosition();
    [[nodiscard]] static bool getMouseButton(MouseButton button);
    [[nodiscard]] static bool getMouseButtonDown(MouseButton button);
    [[nodiscard]] static bool getMouseButtonUp(MouseButton button);
    [[nodiscard]] static Vector2 mouseScrollDelta();

    [[nodiscard]] static bool getKey(KeyCode key);
    [[nodiscard]] static bool getKeyDown(KeyCode key);
    [[nodiscard]] static bool getKeyUp(KeyCode key);
    /// In [-1, 1]; 0 for an axis the source does not report.
    [[nodiscard]] static float getAxis(GamepadAxis axis);

    /// Reads the source and derives this frame's changes; the engine's Input phase calls it.
    static void poll();

private:
    struct State;
    static State& state();
};

}  // namespace engine
