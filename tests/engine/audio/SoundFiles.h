#pragma once
// Sound files made by the tests themselves: WAV of any sample format and Ogg Vorbis.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audio_testing {

/// `seconds` of a sine at `hz` and `amplitude`, interleaved over `channels`.
std::vector<float> sine(float hz, float seconds, int rate, int channels = 1, float amplitude = 0.5f);

enum class WavEncoding { Pcm8, Pcm16, Pcm24, Pcm32, Float32 };
/// Writes a WAV file; `dataSizeOverride` lies about the data chunk's size (truncation tests).
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int rate,
              WavEncoding encoding, int64_t dataSizeOverride = -1);
/// Encodes an Ogg Vorbis file.
void writeOgg(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int rate);

}  // namespace audio_testing
