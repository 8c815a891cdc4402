#pragma once
// Reading sound files as float samples: WAV (PCM 8/16/24/32-bit, 32-bit float) and Ogg Vorbis.
// A decoder reads frames in order and can go back to the start, so long files can be streamed.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// A sound file that cannot be read; the message names the file and the reason.
class AudioLoadError : public std::runtime_error {
public:
    AudioLoadError(const std::string& path, const std::string& reason)
        : std::runtime_error("Cannot load sound file '" + path + "': " + reason), _path(path), _reason(reason) {}
    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] const std::string& reason() const { return _reason; }

private:
    std::string _path;
    std::string _reason;
};

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    [[nodiscard]] virtual int channels() const = 0;
    /// Frames per second.
    [[nodiscard]] virtual int sampleRate() const = 0;
    /// Frames in the whole file.
    [[nodiscard]] virtual int64_t frameCount() const = 0;
    /// Reads up to `frames` interleaved frames into `out`; returns the frames read, 0 at the end.
    /// AudioLoadError when the file turns out to be damaged.
    virtual int64_t read(float* out, int64_t frames) = 0;
    /// Back to the first frame.
    virtual void rewind() = 0;
};

/// Opens a WAV or Ogg Vorbis file, chosen by its first bytes. AudioLoadError when the file is
/// missing, truncated or of a kind not read here.
std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path);

}  // namespace engine
