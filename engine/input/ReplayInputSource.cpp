/*
 * Replays touches by frame number, with the mouse following the first finger.
 */
#include "engine/input/ReplayInputSource.h"

namespace engine {

RawInputState ReplayInputSource::poll() {
    RawInputState frame;
    // touchesAt would keep returning the last touches past the end.
    if (!finished()) frame.touches = _recording.touchesAt(_frame);
    if (!frame.touches.empty()) frame.mousePosition = frame.touches.front().position;
    ++_frame;
    return frame;
}

}  // namespace engine
