/*
 * Plays clips through OpenAL sources on the default device. Opening builds the device and context
 * in a shared Impl, which also caches the buffers of decoded clips and lists the live voices. Each
 * voice owns one OpenAL source: a decoded clip is attached to it as a whole cached buffer, while a
 * streamed clip is decoded into a small ring of queued buffers. That ring depends on advance being
 * called every frame, since it is what refills played buffers. Voices belong to the caller and may
 * outlive the back end, so the Impl detaches them when it goes.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/object/Ref.h"

namespace engine {

namespace {

// Together the buffers hold 4 * 8192 = 32768 frames, about 0.74 s at 44100 Hz and normal pitch. A
// gap between two refills longer than that runs the source dry.
constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 8192;

ALenum formatOf(int channels) { return channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Clamping comes before scaling so a loud sample saturates instead of wrapping round: 0.5 gives
// 16384, 2.0 gives 32767 and -1.0 gives -32767.
void toPcm16(const float* in, size_t count, std::vector<int16_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

/// The engine is left-handed with +Z forward; OpenAL is right-handed with -Z forward.
void toAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Only z changes sign, so the engine's forward (0, 0, 1) becomes OpenAL's forward (0, 0, -1)
    // while right and up stay as they are.
    out[2] = -v.z;
}

}  // namespace

struct OpenALBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    /// One buffer per decoded clip, by instance id; the Ref tells a clip that is gone.
    std::map<int, std::pair<Ref<AudioClip>, ALuint>> buffers;
    // Not owned: a voice adds itself when constructed and removes itself when destroyed.
    std::vector<class OpenALVoice*> voices;

    ALuint bufferFor(const AudioClip& clip) {
        auto it = buffers.find(clip.instanceId());
        if (it != buffers.end()) return it->second.second;
        std::vector<int16_t> pcm;
        toPcm16(clip.data().data(), clip.data().size(), pcm);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes, two per sample. OpenAL copies the data, so the local vector may go
        // afterwards.
        alBufferData(buffer, formatOf(clip.channels()), pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                     clip.frequency());
        buffers.emplace(clip.instanceId(), std::make_pair(Ref<AudioClip>(const_cast<AudioClip*>(&clip)), buffer));
        return buffer;
    }

    ~Impl();
};

class OpenALVoice final : public AudioVoice {
public:
    explicit OpenALVoice(OpenALBackend::Impl& impl) : _impl(&impl) {
        alGenSources(1, &_source);
        alSourcef(_source, AL_MAX_GAIN, 16.0f);  // mixer groups may raise a sound above its own level
        _impl->voices.push_back(this);
    }
    // A null _impl means the context has already been destroyed, so no OpenAL call may be made for
    // the source any more.
    ~OpenALVoice() override {
        if (!_impl) return;
        std::erase(_impl->voices, this);
        release();
        alDeleteSources(1, &_source);
    }

    void start(const AudioClip& clip, const VoiceParams& params) override {
        // Whatever the voice played before must come off the source first: OpenAL does not let a
        // playing source change its buffer, nor one source mix a whole buffer with queued ones.
        release();
        _clip = Ref<AudioClip>(const_cast<AudioClip*>(&clip));
        _loop = params.loop;
        _stoppedByUs = false;
        setParams(params);
        if (clip.loadType() == AudioClipLoadType::Streaming) {
            try {
                _stream = clip.openStream();
            } catch (const AudioLoadError& e) {
                Log::error(std::string("[OpenALBackend] ") + e.what());
                return;
            }
            alGenBuffers(kStreamBuffers, _streamBuffers);
            // A short clip may fill fewer than four. With full reads, 20000 frames that do not
            // loop give 8192, 8192 and 3616, and the fourth attempt queues nothing.
            for (ALuint buffer : _streamBuffers)
                if (!fill(buffer)) break;
            // Looping in OpenAL would repeat the queue and never report a buffer as processed, so
            // a stream loops by rewinding its decoder in fill. This undoes what setParams set
            // above while _stream was still empty.
            alSourcei(_source, AL_LOOPING, AL_FALSE);
        } else {
            alSourcei(_source, AL_BUFFER, static_cast<ALint>(_impl->bufferFor(clip)));
            alSourcei(_source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        }
        alSourcePlay(_source);
    }
    void stop() override {
        // Tells refill that the source stopped on request, so buffers still queued do not start it
        // again.
        _stoppedByUs = true;
        alSourceStop(_source);
    }
    void pause() override { alSourcePause(_source); }
    void resume() override { alSourcePlay(_source); }
    void setParams(const VoiceParams& params) override {
        alSourcef(_source, AL_GAIN, params.gain);
        // OpenAL accepts only a pitch above zero, so zero or a negative pitch becomes a very slow
        // playback.
        alSourcef(_source, AL_PITCH, std::max(0.01f, params.pitch));
        _loop = params.loop;
        if (!_stream) alSourcei(_source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        // A mostly flat sound stays at the listener; a mostly positional one sits in the world.
        const bool positional = params.spatialBlend >= 0.5f;
        ALfloat at[3] = {0, 0, 0};
        if (positional) toAl(params.position, at);
        // A flat sound is placed at the origin relative to the listener, so it moves along with
        // the listener and distance has no effect on it.
        alSourcei(_source, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
        alSourcefv(_source, AL_POSITION, at);
    }

    /// Refills streamed buffers that have played.
    void refill() {
        if (!_stream) return;
        ALint processed = 0;
        alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
        // Played buffers come off oldest first and go back on at the tail, which keeps the stream
        // in order.
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(_source, 1, &buffer);
            if (!fill(buffer)) break;
        }
        ALint state = 0, queued = 0;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
        if (state == AL_STOPPED && queued > 0 && !_stoppedByUs) alSourcePlay(_source);  // caught up after a stall
    }
    void detach() { _impl = nullptr; }

private:
    // Decodes the next piece into the buffer and queues it. False means nothing was queued,
    // because the stream ended or decoding failed.
    bool fill(ALuint buffer) {
        const int channels = _stream->channels();
        _floats.resize(static_cast<size_t>(kStreamBufferFrames) * channels);
        int64_t got = 0;
        try {
            got = _stream->read(_floats.data(), kStreamBufferFrames);
            // A looping stream rewinds once when it has run out. If the second read also gives
            // nothing, fill reports the end rather than trying forever.
            if (got == 0 && _loop) {
                _stream->rewind();
                got = _stream->read(_floats.data(), kStreamBufferFrames);
            }
        } catch (const AudioLoadError& e) {
            Log::error(std::string("[OpenALBackend] ") + e.what());
            got = 0;
        }
        if (got == 0) return false;
        // Converts only the frames really read: 3616 stereo frames make 7232 samples, so 14464
        // bytes are uploaded.
        toPcm16(_floats.data(), static_cast<size_t>(got) * channels, _pcm);
        alBufferData(buffer, formatOf(channels), _pcm.data(), static_cast<ALsizei>(_pcm.size() * 2),
                     _stream->sampleRate());
        alSourceQueueBuffers(_source, 1, &buffer);
        return true;
    }

    // The order matters: a buffer cannot be deleted while a source holds it, so the source is
    // stopped and emptied first. Only stream buffers are deleted here; those of decoded clips stay
    // in the Impl's cache for other voices.
    void release() {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        if (_stream) {
            alDeleteBuffers(kStreamBuffers, _streamBuffers);
            _stream.reset();
        }
    }

    OpenALBackend::Impl* _impl;
    ALuint _source = 0;
    Ref<AudioClip> _clip;
    bool _loop = false;
    bool _stoppedByUs = false;
    std::unique_ptr<AudioDecoder> _stream;
    ALuint _streamBuffers[kStreamBuffers] = {};
    std::vector<float> _floats;
    std::vector<int16_t> _pcm;
};

// Voices are detached first so that their later destructors leave OpenAL alone. The context is
// made non-current before it is destroyed, and the device is closed last because it cannot close
// while it has a context. The null checks serve an open that failed halfway.
OpenALBackend::Impl::~Impl() {
    for (OpenALVoice* voice : voices) voice->detach();
    for (auto& [id, entry] : buffers) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

std::unique_ptr<OpenALBackend> OpenALBackend::open(std::string& reason) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        reason = "OpenAL cannot open the default device";
        return nullptr;
    }
    // The library's own limiter on the master: the mix is turned down where it would clip
    // (mixer groups raise sounds above their own level).
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        reason = "OpenAL cannot create a context on the default device";
        return nullptr;
    }
    // With OpenAL's default reference distance and rolloff of 1, a positional sound is at full
    // level up to distance 1 and falls as 1 / distance beyond it, for example to 0.25 at distance
    // 4.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<AudioVoice> OpenALBackend::createVoice() { return std::make_unique<OpenALVoice>(*_impl); }

void OpenALBackend::setListener(const ListenerState& listener) {
    ALfloat position[3];
    toAl(listener.position, position);
    alListenerfv(AL_POSITION, position);
    // OpenAL takes both directions in one array, forward in the first three values and up in the
    // last three.
    ALfloat orientation[6];
    toAl(listener.forward, orientation);
    toAl(listener.up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The elapsed time is ignored because the device plays at its own pace; only the stream queues
// need attention.
void OpenALBackend::advance(float) {
    for (OpenALVoice* voice : _impl->voices) voice->refill();
    // One check a frame: a call the library refused means a fault in this file, so it is loud.
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        Log::error("[OpenALBackend] OpenAL refused a call this frame: " + std::string(alGetString(error)));
}

}  // namespace engine
