#pragma once
// Feeds a recording's touches back, one recorded frame per poll; after its last frame no finger
// is down.

#include "engine/input/InputRecording.h"

namespace engine {

class ReplayInputSource final : public InputSource {
public:
    explicit ReplayInputSource(InputRecording recording) : _recording(std::move(recording)) {}

    RawInputState poll() override;

    [[nodiscard]] const InputRecording& recording() const { return _recording; }
    /// Frames played so far.
    [[nodiscard]] int framesPlayed() const { return _frame; }
    [[nodiscard]] bool finished() const { return _frame >= _recording.frameCount(); }

private:
    InputRecording _recording;
    int _frame = 0;
};

}  // namespace engine
