#pragma once
// Passes another source's input through unchanged and keeps its touches in a recording.

#include <memory>

#include "engine/input/InputRecording.h"

namespace engine {

class RecordingInputSource final : public InputSource {
public:
    /// `inner` may be null: the recording then holds a run without touches.
    explicit RecordingInputSource(std::shared_ptr<InputSource> inner) : _inner(std::move(inner)) {}

    RawInputState poll() override;

    [[nodiscard]] InputRecording& recording() { return _recording; }
    [[nodiscard]] const InputRecording& recording() const { return _recording; }

private:
    std::shared_ptr<InputSource> _inner;
    InputRecording _recording;
};

}  // namespace engine
