#pragma once
// Writing interleaved float samples as a 16-bit PCM WAV file.

#include <string>
#include <vector>

namespace engine {

/// Samples are clamped to [-1, 1]. Returns false (and logs why) when the file cannot be written.
[[nodiscard]] bool writeWavFile(const std::string& path, const std::vector<float>& samples, int channels,
                                int sampleRate);

}  // namespace engine
