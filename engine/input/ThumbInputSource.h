#pragma once
// A virtual thumb: pointer input as a person produces it on a phone. Given a stick deflection it
// lands a finger at its rest point (where a floating joystick then shows its base) and slides it,
// at a thumb's speed, to rest + deflection x reach; with no deflection it lifts the finger. A tap
// presses one point for one frame. Autoplay and tools steer the game only through this, so the
// game reads the same touches it would read from a screen.

#include "engine/input/InputSource.h"

namespace engine {

class ThumbInputSource final : public InputSource {
public:
    struct Settings {
        Vector2 restPoint{540.0f, 480.0f};  ///< pixels, where the finger lands
        float reach = 120.0f;               ///< pixels of travel for a full deflection
        float speed = 2400.0f;              ///< pixels per second the finger slides at most
        int fingerId = 0;
    };

    ThumbInputSource() = default;
    explicit ThumbInputSource(const Settings& settings) : _settings(settings) {}

    /// The wanted deflection; its length is clamped to 1. Zero lifts the finger at the next poll.
    void steer(const Vector2& deflection);
    /// Lifts the finger (if down) and presses `position` for one frame, then lifts again.
    void tap(const Vector2& position);

    [[nodiscard]] bool fingerDown() const { return _down; }
    [[nodiscard]] Vector2 fingerPosition() const { return _position; }
    [[nodiscard]] const Settings& settings() const { return _settings; }
    /// Pixels of travel for a full deflection (a joystick's range, once it is known).
    void setReach(float pixels) { _settings.reach = pixels; }

    /// Advances the finger by the frame's unscaled time, so a replay at the same frame rate matches.
    RawInputState poll() override;

private:
    enum class TapStage { None, Lift, Press, Release };

    Settings _settings;
    Vector2 _deflection{0.0f};
    bool _down = false;
    Vector2 _position{0.0f};
    TapStage _tap = TapStage::None;
    Vector2 _tapPoint{0.0f};
};

}  // namespace engine
