/*
 * Turns two kinds of intent, a held stick deflection and a one-shot tap, into the touches of a
 * single frame. steer and tap only record what is wanted; poll does the work, and each call
 * advances one tap stage or one slide step, so it belongs once in a frame. A tap in progress takes
 * precedence over steering, and the deflection is kept for when it ends.
 */
#include "engine/input/ThumbInputSource.h"

#include <glm/geometric.hpp>

#include "engine/runtime/Time.h"

namespace engine {

void ThumbInputSource::steer(const Vector2& deflection) {
    const float length = glm::length(deflection);
    // Only lengths above 1 are scaled: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0)
    // passes unchanged.
    _deflection = length > 1.0f ? deflection / length : deflection;
}

void ThumbInputSource::tap(const Vector2& position) {
    _tapPoint = position;
    // A finger already down has to come up first, or the press would be a drag.
    _tap = _down ? TapStage::Lift : TapStage::Press;
}

RawInputState ThumbInputSource::poll() {
    RawInputState frame;
    switch (_tap) {
        case TapStage::Lift:
            _down = false;
            _tap = TapStage::Press;
            return frame;
        case TapStage::Press:
            // _down stays false during a tap, so a deflection still held afterwards lands a new
            // finger on the rest point.
            _tap = TapStage::Release;
            frame.touches.push_back({_settings.fingerId, _tapPoint});
            frame.mousePosition = _tapPoint;
            return frame;
        case TapStage::Release:
            _tap = TapStage::None;
            return frame;
        case TapStage::None:
            break;
    }

    if (_deflection == Vector2(0.0f)) {
        _down = false;
        return frame;
    }
    const Vector2 goal = _settings.restPoint + _deflection * _settings.reach;
    if (!_down) {
        // The finger lands on the rest point: a floating joystick centres there.
        _down = true;
        _position = _settings.restPoint;
    } else {
        const Vector2 toGoal = goal - _position;
        const float distance = glm::length(toGoal);
        const float stepLength = _settings.speed * Time::unscaledDeltaTime();
        // At 2400 pixels per second and a 0.01 s frame a step is 24 pixels, so a 120 pixel slide
        // takes five polls. Taking the goal when it is within one step prevents overshoot and also
        // avoids dividing by a zero distance.
        _position = distance <= stepLength ? goal : _position + toGoal * (stepLength / distance);
    }
    frame.touches.push_back({_settings.fingerId, _position});
    frame.mousePosition = _position;
    return frame;
}

}  // namespace engine
