/*
 * Simulates playback without a device. Each voice keeps a fractional position in its clip, and
 * advance moves all voices by the frame's time. Without a capture only the positions move; during
 * one the voices are resampled, panned and added into a stereo buffer, which then passes through
 * the limiter and is either kept or appended to a file. Voices report start, stop, pause and
 * resume to the back end's event log. The back end holds plain pointers to voices owned by the
 * caller, so whichever side goes first unhooks itself from the other.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/WavFile.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

/// Inverse-distance attenuation with a reference distance of 1 (the usual default).
float distanceGain(float distance) { return distance <= 1.0f ? 1.0f : 1.0f / distance; }

}  // namespace

class VirtualAudioBackend::Voice final : public AudioVoice {
public:
    Voice(VirtualAudioBackend& owner, int id) : _owner(&owner), _id(id) { _owner->_voices.push_back(this); }
    ~Voice() override {
        if (_owner) std::erase(_owner->_voices, this);
    }

    // Restarting an already playing voice simply begins again at frame zero. The event is recorded
    // last because record reads the clip and parameters from the voice.
    void start(const AudioClip& clip, const VoiceParams& params) override {
        _clip = Ref<AudioClip>(const_cast<AudioClip*>(&clip));
        _params = params;
        _cursor = 0.0;
        _active = true;
        _paused = false;
        if (clip.loadType() == AudioClipLoadType::Streaming) openStream(clip);
        _owner->record(AudioEvent::Kind::Start, *this);
    }
    void stop() override {
        // A voice that has already run out is inactive, so stopping it then records no Stop event.
        // Running out by itself records none either.
        if (!_active) return;
        _active = false;
        _stream.reset();
        _owner->record(AudioEvent::Kind::Stop, *this);
    }
    void pause() override {
        if (!_active || _paused) return;
        _paused = true;
        _owner->record(AudioEvent::Kind::Pause, *this);
    }
    void resume() override {
        if (!_active || !_paused) return;
        _paused = false;
        _owner->record(AudioEvent::Kind::Resume, *this);
    }
    void setParams(const VoiceParams& params) override { _params = params; }

    [[nodiscard]] bool sounding() const { return _active && !_paused && _clip; }

    /// Mixes `frames` output frames into `out` (stereo) when given, else only moves on.
    void render(float* out, int64_t frames, int outRate, const ListenerState& listener) {
        // A voice whose clip is gone stays quiet and keeps its position.
        AudioClip* clip = _clip.get();
        if (!clip || !sounding()) return;
        // Clip frames moved per output frame. A 22050 Hz clip at pitch 2 into a 44100 Hz output
        // gives 1.0; a pitch of zero or below holds the position still.
        const double step = std::max(0.0f, _params.pitch) * clip->frequency() / outRate;
        const double length = static_cast<double>(clip->samples());
        if (!out) {
            // Moves the whole stretch at once without reading any samples. A looping clip of 1000
            // frames at position 900, moved on by 735, lands on 1635 and wraps to 635. A stream's
            // decoder is not touched and catches up when the voice is next mixed.
            _cursor += step * static_cast<double>(frames);
            if (_params.loop)
                _cursor = std::fmod(_cursor, length);
            else if (_cursor >= length)
                _active = false;
            return;
        }
        // Worked out once per call, so a change of gain or position takes effect from one advance
        // to the next, not within it.
        float left = 1.0f, right = 1.0f;
        panGains(listener, left, right);
        left *= _params.gain;
        right *= _params.gain;
        const int channels = clip->channels();
        for (int64_t i = 0; i < frames; ++i) {
            // Checked before each read so that the position is inside the clip when sampleAt uses
            // it as an index.
            if (_cursor >= length) {
                if (!_params.loop) {
                    _active = false;
                    return;
                }
                _cursor = std::fmod(_cursor, length);
            }
            float a, b;
            sampleAt(*clip, _cursor, channels, a, b);
            // Adds rather than assigns, since the other voices share this buffer.
            out[2 * i] += a * left;
            out[2 * i + 1] += b * right;
            _cursor += step;
        }
    }

    [[nodiscard]] int id() const { return _id; }
    [[nodiscard]] const Ref<AudioClip>& clip() const { return _clip; }
    [[nodiscard]] const VoiceParams& params() const { return _params; }
    void detach() { _owner = nullptr; }

private:
    // Blends from flat (1 on both sides) to positional. Leaving early at blend zero keeps the
    // caller's 1 and 1. A sound fully to the right at distance 2 with blend 0.5 gets 0.5 on the
    // left and 0.5 + 0.5 * 0.5 * 1.414, about 0.85, on the right.
    void panGains(const ListenerState& listener, float& left, float& right) const {
        const float blend = _params.spatialBlend;
        if (blend <= 0.0f) return;
        const Vector3 offset = _params.position - listener.position;
        const float distance = glm::length(offset);
        // In this order the cross product points right in the engine's left-handed space: up (0,
        // 1, 0) and forward (0, 0, 1) give (1, 0, 0).
        const Vector3 rightAxis = glm::cross(listener.up, listener.forward);
        // A sound almost at the listener has no usable direction and is centred. The clamp keeps
        // rounding errors from making the square roots below negative.
        const float pan = distance > 1e-4f ? std::clamp(glm::dot(offset / distance, rightAxis), -1.0f, 1.0f) : 0.0f;
        const float attenuation = distanceGain(distance);
        left = (1.0f - blend) + blend * attenuation * std::sqrt(1.0f - pan);
        right = (1.0f - blend) + blend * attenuation * std::sqrt(1.0f + pan);
    }

    /// The clip's sound at a fractional frame: linear interpolation between the two frames
    /// around it, for decoded and streamed clips alike (after the last frame a looping clip goes
    /// on to its first, another holds its last).
    void sampleAt(const AudioClip& clip, double cursor, int channels, float& a, float& b) {
        const auto frames = static_cast<int64_t>(clip.samples());
        // Splits the position into a whole frame and a fraction: 2.25 means frame 2 and t = 0.25,
        // so values 0.4 and 0.8 mix to 0.5.
        const auto i = static_cast<int64_t>(cursor);
        const auto t = static_cast<float>(cursor - static_cast<double>(i));
        const int64_t next = i + 1 < frames ? i + 1 : (_params.loop ? 0 : i);
        float a0, b0, a1, b1;
        if (clip.loadType() == AudioClipLoadType::Streaming) {
            streamedFrame(i, channels, a0, b0);
            if (next == i + 1) {
                streamedFrame(next, channels, a1, b1);
            } else if (next == 0) {
                a1 = _head[0];  // the loop's seam: no rewind just to read one frame
                b1 = _head[1];
            } else {
                a1 = a0;
                b1 = b0;
            }
        } else {
            const std::vector<float>& data = clip.data();
            // A mono clip uses its one channel for both sides.
            const size_t c1 = channels > 1 ? 1 : 0;
            a0 = data[i * channels];
            b0 = data[i * channels + c1];
            a1 = data[next * channels];
            b1 = data[next * channels + c1];
        }
        a = a0 + (a1 - a0) * t;
        b = b0 + (b1 - b0) * t;
    }

    void openStream(const AudioClip& clip) {
        try {
            _stream = clip.openStream();
        } catch (const AudioLoadError&) {
            _stream.reset();  // the file went away after loading: silence
        }
        // An empty chunk at frame zero makes the first streamedFrame call read from the decoder.
        _chunkStart = 0;
        _chunkFrames = 0;
        _hasCarry = false;
        _head[0] = _head[1] = 0.0f;
        _chunk.resize(static_cast<size_t>(kChunkFrames) * clip.channels());
    }

    /// Streams read in order; a frame before the chunk (a loop) rewinds the decoder. The last
    /// frame of the chunk before stays at hand (`_carry`), since interpolating between two
    /// frames may straddle two chunks.
    void streamedFrame(int64_t frame, int channels, float& a, float& b) {
        // Silence is the answer whenever no frame can be delivered: no stream, a failed read or
        // the end of the data.
        a = b = 0.0f;
        if (!_stream) return;
        const size_t c1 = channels > 1 ? 1 : 0;
        // Must come before the rewind test. At position 4095.5 frame 4096 loads the second chunk,
        // and the next output frame may ask for 4095 again; without the carry that would rewind
        // and decode the stream anew.
        if (_hasCarry && frame == _chunkStart - 1) {
            a = _carry[0];
            b = _carry[1];
            return;
        }
        if (frame < _chunkStart) {
            _stream->rewind();
            _chunkStart = 0;
            _chunkFrames = 0;
            _hasCarry = false;
        }
        try {
            // Reads on until the chunk holds the wanted frame, which may pass over several chunks
            // if the position moved on while nothing was mixed.
            while (frame >= _chunkStart + _chunkFrames) {
                if (_chunkFrames > 0) {
                    const size_t last = static_cast<size_t>(_chunkFrames - 1) * channels;
                    _carry[0] = _chunk[last];
                    _carry[1] = _chunk[last + c1];
                    _hasCarry = true;
                }
                // Moved on before the read, so _chunkStart is the clip frame of the first entry in
                // _chunk.
                _chunkStart += _chunkFrames;
                _chunkFrames = _stream->read(_chunk.data(), kChunkFrames);
                if (_chunkFrames == 0) return;
                if (_chunkStart == 0) {
                    _head[0] = _chunk[0];
                    _head[1] = _chunk[c1];
                }
            }
        } catch (const AudioLoadError&) {
            _stream.reset();
            return;
        }
        const size_t at = static_cast<size_t>(frame - _chunkStart) * channels;
        a = _chunk[at];
        b = _chunk[at + c1];
    }

    static constexpr int64_t kChunkFrames = 4096;
    VirtualAudioBackend* _owner;
    int _id;
    Ref<AudioClip> _clip;
    VoiceParams _params;
    // Position in frames of the clip, not of the output; the fraction carries over between calls
    // so the pitch stays exact.
    double _cursor = 0.0;
    bool _active = false;
    bool _paused = false;
    std::unique_ptr<AudioDecoder> _stream;
    std::vector<float> _chunk;
    int64_t _chunkStart = 0;
    int64_t _chunkFrames = 0;
    float _carry[2] = {0.0f, 0.0f};  // the frame just before the chunk
    bool _hasCarry = false;
    float _head[2] = {0.0f, 0.0f};  // the stream's first frame, for a loop's seam
};

VirtualAudioBackend::VirtualAudioBackend() = default;

VirtualAudioBackend::~VirtualAudioBackend() {
    // Clears each voice's owner so that its destructor does not reach into the list being
    // destroyed here.
    for (Voice* voice : _voices) voice->detach();
}

std::unique_ptr<AudioVoice> VirtualAudioBackend::createVoice() {
    return std::make_unique<Voice>(*this, _nextVoiceId++);
}

void VirtualAudioBackend::record(AudioEvent::Kind kind, const Voice& voice) {
    _events.push({.kind = kind,
                       .time = Time::unscaledTime(),
                       .clip = voice.clip(),
                       .gain = voice.params().gain,
                       .pitch = voice.params().pitch,
                       .spatialBlend = voice.params().spatialBlend,
                       .voice = voice.id()});
}

void VirtualAudioBackend::startCapture(int sampleRate) {
    (void)_file.close();
    _rate = sampleRate;
    // A new limiter, since its release factor depends on the sample rate and its envelope should
    // not carry over from an earlier capture.
    _limiter = MasterLimiter(sampleRate);
    _mix.clear();
    _mixedUntil = 0.0;
    _mixedFrames = 0;
    _capturing = true;
}

bool VirtualAudioBackend::startCaptureToFile(const std::string& path, int sampleRate) {
    // Runs before the file is opened, so the previous capture is discarded even if opening fails;
    // capturing is then switched off again.
    startCapture(sampleRate);
    if (_file.open(path, 2, sampleRate)) return true;
    _capturing = false;
    return false;
}

bool VirtualAudioBackend::finishCaptureToFile() {
    _capturing = false;
    return _file.close();
}

void VirtualAudioBackend::advance(float seconds) {
    if (!_capturing) {
        const auto frames = static_cast<int64_t>(std::llround(static_cast<double>(seconds) * _rate));
        for (Voice* voice : _voices) voice->render(nullptr, frames, _rate, _listener);
        return;
    }
    _mixedUntil += seconds;
    // Rounds the running total rather than each step, so errors do not add up. At 48000 Hz and 90
    // frames a second the targets are 533, 1067 and 1600, giving 533, 534 and 533 frames; rounding
    // each step would lose one frame in every three.
    const auto target = static_cast<int64_t>(std::llround(_mixedUntil * _rate));
    const int64_t frames = target - _mixedFrames;
    // Too little time for a whole frame still counts, because _mixedUntil keeps it for the next
    // call.
    if (frames <= 0) return;
    _mixedFrames = target;
    // To a file, only this frame's mix is held, then written and dropped (the capacity stays).
    if (_file.isOpen()) _mix.clear();
    const auto before = static_cast<int64_t>(_mix.size() / 2);
    // The new part must start as zeros because voices add to it.
    _mix.resize(static_cast<size_t>(before + frames) * 2, 0.0f);
    for (Voice* voice : _voices) voice->render(_mix.data() + before * 2, frames, _rate, _listener);
    // Only the new part is limited, as earlier frames already were. The limiter keeps its envelope
    // between calls, so a release runs on smoothly across them.
    _limiter.process(_mix.data() + before * 2, frames);
    if (_file.isOpen()) _file.append(_mix.data(), _mix.size());
}

float VirtualAudioBackend::peak(double from, double to) const {
    const auto total = static_cast<int64_t>(_mix.size());
    // Cut to a whole frame before doubling, so the range begins on a left sample: 0.5 s at 44100
    // Hz is frame 22050, index 44100. Times outside the capture are clamped, and an empty range
    // gives 0.
    const int64_t a = std::clamp<int64_t>(static_cast<int64_t>(from * _rate) * 2, 0, total);
    const int64_t b = std::clamp<int64_t>(static_cast<int64_t>(to * _rate) * 2, 0, total);
    float result = 0.0f;
    for (int64_t i = a; i < b; ++i) result = std::max(result, std::abs(_mix[i]));
    return result;
}

float VirtualAudioBackend::rms(double from, double to) const {
    const auto total = static_cast<int64_t>(_mix.size());
    const int64_t a = std::clamp<int64_t>(static_cast<int64_t>(from * _rate) * 2, 0, total);
    const int64_t b = std::clamp<int64_t>(static_cast<int64_t>(to * _rate) * 2, 0, total);
    // An empty or reversed range would otherwise divide by zero or less.
    if (b <= a) return 0.0f;
    double sum = 0.0;
    // Both channels count as samples of one sum, so 0.5 on the left with silence on the right
    // gives about 0.35, not 0.5.
    for (int64_t i = a; i < b; ++i) sum += static_cast<double>(_mix[i]) * _mix[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

bool VirtualAudioBackend::writeCapture(const std::string& path) const { return writeWavFile(path, _mix, 2, _rate); }

// Paused voices and voices whose clip is gone are left out, as sounding requires both.
int VirtualAudioBackend::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice* v) { return v->sounding(); }));
}

}  // namespace engine
