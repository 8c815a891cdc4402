#pragma once
// A sound: its format and, unless it is streamed, all its samples in memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/object/Object.h"

namespace engine {

enum class AudioClipLoadType {
    /// Decoded whole when loaded: short effects that start often.
    DecompressOnLoad,
    /// Decoded while it plays, a little at a time: music and other long tracks.
    Streaming,
};

class AudioClip : public Object {
public:
    /// A clip of interleaved samples made in code (tests, tools).
    static std::unique_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate);
    /// Loads a file; AudioLoadError when it cannot be read. A streamed clip reads the header now
    /// (so a bad file fails here) and the samples while it plays.
    static std::unique_ptr<AudioClip> load(const std::string& path, AudioClipLoadType loadType);

    [[nodiscard]] int channels() const { return _channels; }
    [[nodiscard]] int frequency() const { return _frequency; }
    [[nodiscard]] int64_t samples() const { return _frames; }
    /// Seconds.
    [[nodiscard]] float length() const { return _frequency > 0 ? static_cast<float>(_frames) / _frequency : 0.0f; }
    [[nodiscard]] AudioClipLoadType loadType() const { return _loadType; }
    /// The file it came from; empty for clips made in code.
    [[nodiscard]] const std::string& path() const { return _path; }
    /// Interleaved samples of a decoded clip; empty for a streamed one.
    [[nodiscard]] const std::vector<float>& data() const { return _data; }
    /// A fresh decoder for a streamed clip (each playing voice needs its own).
    [[nodiscard]] std::unique_ptr<AudioDecoder> openStream() const { return openAudioDecoder(_path); }

private:
    AudioClip() = default;
    std::vector<float> _data;
    std::string _path;
    int _channels = 1;
    int _frequency = 44100;
    int64_t _frames = 0;
    AudioClipLoadType _loadType = AudioClipLoadType::DecompressOnLoad;
};

}  // namespace engine
