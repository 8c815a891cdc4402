#pragma once
// Rumble on the connected gamepads. The SDL output opens the game-controller subsystem on first
// use and rumbles every controller plugged in; without controllers (or SDL) it does nothing.
// Tests install a recording output instead.

#include <cstdint>
#include <memory>

namespace engine {

class RumbleOutput {
public:
    virtual ~RumbleOutput() = default;
    /// Strengths 0 … 1 for the low- and high-frequency motors, for `milliseconds`.
    virtual void rumble(float low, float high, uint32_t milliseconds) = 0;
};

class GamepadRumble {
public:
    /// Sends to the installed output (the SDL one by default).
    static void rumble(float low, float high, uint32_t milliseconds);
    static void setOutput(std::shared_ptr<RumbleOutput> output);
};

}  // namespace engine
