#pragma once
// Input from the window's devices: the mouse is finger 0, touch screens add a finger each (ids
// from 1), keys and a game controller's left stick and buttons. The window hands every device
// event to `handle`; the engine polls once per frame and sees the events in order, a press and
// its release from the same batch of events in two frames.

#include <cstdint>
#include <map>
#include <utility>

#include "engine/input/InputEventQueue.h"

union SDL_Event;

namespace engine {

class SdlInputSource : public InputSource {
public:
    /// Pixel size of the drawable area, for turning window coordinates into screen pixels.
    void setDrawableSize(int width, int height, int windowWidth, int windowHeight);
    /// Takes in one device event; events of other kinds are ignored.
    void handle(const SDL_Event& event);
    RawInputState poll() override;

    /// The key an SDL scan code stands for, if the game reads it.
    static bool keyFor(int scancode, KeyCode& key);

private:
    /// Window coordinates (origin top left) to screen pixels (origin bottom left).
    [[nodiscard]] Vector2 toScreen(float windowX, float windowY) const;

    InputEventQueue _events;
    int _drawableWidth = 1, _drawableHeight = 1, _windowWidth = 1, _windowHeight = 1;
    bool _mouseDown = false;
    /// SDL's touch device and finger ids to the game's finger ids.
    std::map<std::pair<int64_t, int64_t>, int> _fingerIds;
    int _nextFingerId = 1;
    void* _controller = nullptr;  // the open SDL game controller
};

}  // namespace engine
