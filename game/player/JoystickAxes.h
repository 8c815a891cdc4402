#pragma once
// The two axes the player walks by, each in [-1, 1]. The floating joystick control provides them
// in the game; tests give their own.

class JoystickAxes {
public:
    virtual ~JoystickAxes() = default;
    [[nodiscard]] virtual float horizontal() const = 0;
    [[nodiscard]] virtual float vertical() const = 0;
};
