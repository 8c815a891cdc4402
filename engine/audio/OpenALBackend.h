#pragma once
// Sound through OpenAL Soft on the default output device. Decoded clips become one buffer each
// (made on a clip's first play, kept while the back end lives); streamed clips are fed a few
// short buffers at a time from their own decoder, refilled once per frame.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALBackend final : public AudioBackend {
public:
    /// Null, with `reason` set, when no device or context can be opened.
    static std::unique_ptr<OpenALBackend> open(std::string& reason);
    ~OpenALBackend() override;

    std::string_view name() const override { return "OpenAL"; }
    std::unique_ptr<AudioVoice> createVoice() override;
    void setListener(const ListenerState& listener) override;
    void advance(float seconds) override;

    struct Impl;

private:
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
