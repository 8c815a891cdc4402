#pragma once
// Where sound goes: the audio system drives one back end through voices, one voice per audio
// source that has played. The OpenAL back end makes it heard; the virtual one records and mixes
// it in step with the engine clock, for tests and for writing a headless run to a WAV file.

#include <memory>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {

class AudioClip;

/// What a voice sounds like this frame.
struct VoiceParams {
    /// Linear gain: the source's volume times its mixer groups' gains.
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// 0 is flat (heard as is, centred), 1 fully positional.
    float spatialBlend = 0.0f;
    Vector3 position{0.0f};
};

struct ListenerState {
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    /// Starts `clip` from its beginning. The clip outlives the voice's use of it.
    virtual void start(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void setParams(const VoiceParams& params) = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    [[nodiscard]] virtual std::string_view name() const = 0;
    /// Made once per audio source, the first time it plays; reused for every later play.
    virtual std::unique_ptr<AudioVoice> createVoice() = 0;
    virtual void setListener(const ListenerState& listener) = 0;
    /// Once per frame, after every voice has its parameters: `seconds` of sound go by.
    virtual void advance(float seconds) = 0;
};

}  // namespace engine
