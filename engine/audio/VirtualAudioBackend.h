#pragma once
// An output that plays nothing aloud: it records the latest starts, stops, pauses and resumes
// (which clip, when, at what gain and pitch) and, while capturing, mixes what would be heard into a
// stereo buffer in step with the engine clock, which can be written as a WAV file. The sum goes
// through the master's limiter, so loud moments are turned down rather than clipped.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/WavFile.h"
#include "engine/base/BoundedLog.h"
#include "engine/object/Ref.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Start, Stop, Pause, Resume };
    Kind kind;
    /// Engine time (unscaled seconds since start) of the frame in which it happened.
    double time;
    Ref<AudioClip> clip;
    float gain;
    float pitch;
    float spatialBlend;
    /// Which voice: one per audio source.
    int voice;
};

class VirtualAudioBackend final : public AudioBackend {
public:
    static constexpr int kDefaultSampleRate = 44100;
    /// Events kept at most; a game run makes a few every second for as long as it runs.
    static constexpr size_t kEventLogCapacity = 4096;

    VirtualAudioBackend();
    ~VirtualAudioBackend() override;

    std::string_view name() const override { return "virtual"; }
    std::unique_ptr<AudioVoice> createVoice() override;
    void setListener(const ListenerState& listener) override { _listener = listener; }
    void advance(float seconds) override;

    /// The events since clearEvents, oldest first; past kEventLogCapacity the older half is dropped.
    [[nodiscard]] const std::vector<AudioEvent>& events() const { return _events.entries(); }
    /// Keeps the capacity, so recording stays free of allocations once warmed up.
    void clearEvents() { _events.clear(); }
    /// Starts (again) from an empty buffer: from now on every frame is mixed.
    void startCapture(int sampleRate = kDefaultSampleRate);
    /// Like startCapture, but every frame's mix goes straight into a 16-bit stereo WAV file and
    /// is not kept (long headless runs). False (logged) when the file cannot be created.
    [[nodiscard]] bool startCaptureToFile(const std::string& path, int sampleRate = kDefaultSampleRate);
    /// Completes the file of startCaptureToFile; false (logged) when writing failed.
    [[nodiscard]] bool finishCaptureToFile();
    [[nodiscard]] bool capturing() const { return _capturing; }
    [[nodiscard]] int captureRate() const { return _rate; }
    /// Interleaved stereo samples mixed since startCapture, after the master's limiter (none is
    /// louder than MasterLimiter::ceiling()); empty when capturing to a file.
    [[nodiscard]] const std::vector<float>& captured() const { return _mix; }
    [[nodiscard]] double capturedSeconds() const { return static_cast<double>(_mixedFrames) / _rate; }
    /// Largest absolute sample between two times (seconds since startCapture).
    [[nodiscard]] float peak(double from, double to) const;
    /// Root mean square between two times.
    [[nodiscard]] float rms(double from, double to) const;
    /// The capture as 16-bit stereo WAV; false (logged) when the file cannot be written.
    [[nodiscard]] bool writeCapture(const std::string& path) const;

    /// Voices currently producing sound.
    [[nodiscard]] int activeVoiceCount() const;

private:
    class Voice;
    friend class Voice;
    void record(AudioEvent::Kind kind, const Voice& voice);

    BoundedLog<AudioEvent> _events{kEventLogCapacity};
    std::vector<Voice*> _voices;
    std::vector<float> _mix;
    ListenerState _listener;
    int _rate = kDefaultSampleRate;
    bool _capturing = false;
    double _mixedUntil = 0.0;
    /// Frames mixed since the capture started (kept or written).
    int64_t _mixedFrames = 0;
    WavStreamWriter _file;
    MasterLimiter _limiter{kDefaultSampleRate};
    int _nextVoiceId = 1;
};

}  // namespace engine
