// The sound-file readers as the clip cache runs them: a file is decoded whole, then streamed in
// pieces to its end and once more after a rewind. Refusing the file is fine; anything else that
// escapes, or a stream that yields more frames than the file claimed, is a finding.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

#ifndef FUZZ_SOUND_EXTENSION
#error "FUZZ_SOUND_EXTENSION names the file kind to write (\".wav\" or \".ogg\")"
#endif

namespace {

void streamToTheEnd(const engine::AudioClip& clip) {
    auto stream = clip.openStream();
    std::vector<float> piece(static_cast<size_t>(1024) * stream->channels());
    for (int pass = 0; pass < 2; ++pass) {
        int64_t total = 0, got = 0;
        while ((got = stream->read(piece.data(), 1024)) > 0) total += got;
        if (total > stream->frameCount()) __builtin_trap();
        stream->rewind();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const auto path = fuzz_support::scratchFolder() / ("clip" FUZZ_SOUND_EXTENSION);
    fuzz_support::writeFile(path, data, size);
    try {
        auto whole = engine::AudioClip::load(path.string(), engine::AudioClipLoadType::DecompressOnLoad);
        if (whole->data().size() != static_cast<size_t>(whole->samples()) * whole->channels()) __builtin_trap();
    } catch (const engine::AudioLoadError&) {
    }
    try {
        auto streamed = engine::AudioClip::load(path.string(), engine::AudioClipLoadType::Streaming);
        streamToTheEnd(*streamed);
    } catch (const engine::AudioLoadError&) {
    }
    return 0;
}
