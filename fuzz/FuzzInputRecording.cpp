// The recorded-input reader of --replay: a text it accepts must write back to a text that reads
// as the same recording.

#include "engine/input/InputRecording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputRecording recording;
    try {
        recording = engine::InputRecording::fromText(text, "fuzz input");
    } catch (const engine::InputRecordingError&) {
        return 0;  // refused with a message, as a bad replay file should be
    }
    const std::string written = recording.toText();
    const engine::InputRecording again = engine::InputRecording::fromText(written, "written again");
    if (again.toText() != written || again.frameCount() != recording.frameCount()) __builtin_trap();
    return 0;
}
