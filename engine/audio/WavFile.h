#pragma once
// Writing interleaved float samples as a 16-bit PCM WAV file.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

/// Samples are clamped to [-1, 1]. Returns false (and logs why) when the file cannot be written.
[[nodiscard]] bool writeWavFile(const std::string& path, const std::vector<float>& samples, int channels,
                                int sampleRate);

/// Writes a 16-bit PCM WAV file a piece at a time, so a long recording never sits in memory;
/// the sizes in the header are filled in by close().
class WavStreamWriter {
public:
    WavStreamWriter() = default;
    ~WavStreamWriter() { (void)close(); }
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    /// False (and logged) when the file cannot be created.
    [[nodiscard]] bool open(const std::string& path, int channels, int sampleRate);
    /// Interleaved samples, clamped to [-1, 1].
    void append(const float* samples, size_t count);
    /// Completes the header; false (and logged) when some write failed. Closing twice is harmless.
    [[nodiscard]] bool close();
    [[nodiscard]] bool isOpen() const { return _file.is_open(); }

private:
    std::ofstream _file;
    std::string _path;
    int _channels = 1;
    int _rate = 44100;
    uint64_t _dataBytes = 0;
    /// Reused by append, so a long recording allocates once.
    std::vector<char> _bytes;
};

}  // namespace engine
