/*
 * Translates SDL events into the engine's input events and queues them until the next poll.
 * Positions are converted from SDL's top-left origin to screen pixels with a bottom-left origin,
 * using the sizes last given to setDrawableSize. The left mouse button doubles as finger 0, while
 * real fingers get small ids from a map that lives as long as they touch. One controller at a time
 * is held open, and its sticks and B button feed the same queue.
 */
#include "engine/window/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
constexpr float kStickRange = 32767.0f;
// As a fraction of full deflection: a raw 4000 gives about 0.12 and reads as 0, while 5000 gives
// about 0.15 and passes just above the limit, unscaled.
constexpr float kStickDeadZone = 0.15f;
}  // namespace

// Scan codes name physical key positions, so W, A, S and D stay in the same place on any keyboard
// layout. When the result is false, key is left untouched.
bool SdlInputSource::keyFor(int scancode, KeyCode& key) {
    switch (static_cast<SDL_Scancode>(scancode)) {
        case SDL_SCANCODE_SPACE: key = KeyCode::Space; return true;
        case SDL_SCANCODE_RETURN: key = KeyCode::Return; return true;
        case SDL_SCANCODE_ESCAPE: key = KeyCode::Escape; return true;
        case SDL_SCANCODE_BACKSPACE: key = KeyCode::Backspace; return true;
        case SDL_SCANCODE_TAB: key = KeyCode::Tab; return true;
        case SDL_SCANCODE_UP: key = KeyCode::Up; return true;
        case SDL_SCANCODE_DOWN: key = KeyCode::Down; return true;
        case SDL_SCANCODE_LEFT: key = KeyCode::Left; return true;
        case SDL_SCANCODE_RIGHT: key = KeyCode::Right; return true;
        case SDL_SCANCODE_A: key = KeyCode::A; return true;
        case SDL_SCANCODE_D: key = KeyCode::D; return true;
        case SDL_SCANCODE_S: key = KeyCode::S; return true;
        case SDL_SCANCODE_W: key = KeyCode::W; return true;
        case SDL_SCANCODE_1: key = KeyCode::Alpha1; return true;
        case SDL_SCANCODE_2: key = KeyCode::Alpha2; return true;
        case SDL_SCANCODE_3: key = KeyCode::Alpha3; return true;
        case SDL_SCANCODE_LCTRL: key = KeyCode::LeftControl; return true;
        case SDL_SCANCODE_RCTRL: key = KeyCode::RightControl; return true;
        case SDL_SCANCODE_LSHIFT: key = KeyCode::LeftShift; return true;
        case SDL_SCANCODE_RSHIFT: key = KeyCode::RightShift; return true;
        default: return false;
    }
}

// The two sizes differ on high-density displays, where one window unit covers several pixels. Each
// is kept at 1 or more, so toScreen never divides by zero.
void SdlInputSource::setDrawableSize(int width, int height, int windowWidth, int windowHeight) {
    _drawableWidth = std::max(1, width);
    _drawableHeight = std::max(1, height);
    _windowWidth = std::max(1, windowWidth);
    _windowHeight = std::max(1, windowHeight);
}

// Scales to pixels first, then flips y. With a 2000 x 1000 drawable in a 1000 x 500 window, the
// point (100, 50) becomes (200, 900).
Vector2 SdlInputSource::toScreen(float windowX, float windowY) const {
    const float sx = static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight);
    return {windowX * sx, static_cast<float>(_drawableHeight) - windowY * sy};
}

// Queues what the event means without acting on it; the result shows only at the next poll.
void SdlInputSource::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // already seen as a finger
            const Vector2 position = toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            _events.mousePosition(position);
            // Finger 0 exists only while the left button is held, so plain hovering moves the
            // mouse position but no touch.
            if (_mouseDown) _events.touchMove(0, position);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches; without this check one tap would count
            // as both a finger and finger 0.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const MouseButton button = event.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                                       : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                                  : MouseButton::Left;
            const Vector2 position = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // The position goes in before the button, so the press is queued after the place it
            // happened at.
            _events.mousePosition(position);
            _events.mouseButton(button, down);
            // Right and middle clicks stay mouse-only and leave finger 0 alone.
            if (button == MouseButton::Left) {
                _mouseDown = down;
                if (down) _events.touchDown(0, position);
                else _events.touchUp(0);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            _events.scroll(Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids are only meaningful together with their touch device, so both form the
            // key.
            const auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
            auto it = _fingerIds.find(key);
            if (it == _fingerIds.end()) {
                // Lifting a finger that was never recorded has nothing to end. A first sight
                // through motion is recorded like a press.
                if (event.type == SDL_FINGERUP) break;
                it = _fingerIds.emplace(key, _nextFingerId++).first;
            }
            // Finger positions are fractions of the window.
            const Vector2 position(event.tfinger.x * static_cast<float>(_drawableWidth),
                                   (1.0f - event.tfinger.y) * static_cast<float>(_drawableHeight));
            if (event.type == SDL_FINGERUP) {
                _events.touchUp(it->second);
                _fingerIds.erase(it);
                // Numbering restarts only once no finger is left, so an id in use is never handed
                // out twice. If fingers 1 and 2 are down and 1 lifts, the next finger gets 3.
                if (_fingerIds.empty()) _nextFingerId = 1;
            } else {
                _events.touchDown(it->second, position);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key{};
            if (!keyFor(event.key.keysym.scancode, key)) break;
            _events.key(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event SDL gives a device index, which is what opening needs. Further
            // controllers are ignored while one is open.
            if (!_controller) _controller = SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal SDL gives an instance id instead of an index, so it is looked up and
            // compared with the open controller; losing another device changes nothing.
            if (_controller && SDL_GameControllerFromInstanceID(event.cdevice.which) == _controller) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
                _controller = nullptr;
                // A stick held over at the moment of unplugging sends no return to centre, so its
                // last value would otherwise stay.
                _events.clearAxes();
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Scales the signed 16-bit reading so that full positive deflection is exactly 1.
            float value = static_cast<float>(event.caxis.value) / kStickRange;
            if (std::abs(value) < kStickDeadZone) value = 0.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _events.axis(GamepadAxis::LeftX, value);
            // The device reports down as positive; the game's axis points up.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _events.axis(GamepadAxis::LeftY, -value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) _events.axis(GamepadAxis::RightX, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) _events.axis(GamepadAxis::RightY, -value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        // Press and release are both passed on, so the key does not stay held.
        case SDL_CONTROLLERBUTTONUP:
            // The controller's B button is the back action, like Escape.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                _events.key(KeyCode::Escape, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

RawInputState SdlInputSource::poll() { return _events.takeFrame(); }

}  // namespace engine
