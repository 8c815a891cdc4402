/*
 * Polls the wrapped source and adds one recorded frame per poll, even without touches.
 */
#include "engine/input/RecordingInputSource.h"

namespace engine {

RawInputState RecordingInputSource::poll() {
    RawInputState frame = _inner ? _inner->poll() : RawInputState{};
    _recording.addFrame(frame.touches);
    return frame;
}

}  // namespace engine
