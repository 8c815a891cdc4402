/*
 * Turns float samples into a 16-bit PCM WAV file on disk. open() writes a 44-byte header with a
 * data size of zero, append() converts and writes samples while counting their bytes, and close()
 * returns to the start to store the final sizes. The byte count carried between those calls both
 * limits growth and feeds the last header. writeWavFile runs the three steps for samples already
 * in memory.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

void put32(char* out, uint32_t v) {
    // Lowest byte first, as RIFF requires whatever the host's byte order: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i) & 0xFF);
}
void put16(char* out, uint16_t v) {
    out[0] = static_cast<char>(v & 0xFF);
    out[1] = static_cast<char>(v >> 8 & 0xFF);
}

/// The 44-byte header of a 16-bit PCM file with `dataBytes` of samples.
void header(char* out, int channels, int sampleRate, uint32_t dataBytes) {
    std::memcpy(out, "RIFF", 4);
    // RIFF counts the bytes after this field: the 44-byte header less its first 8, plus the
    // samples.
    put32(out + 4, 36 + dataBytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1);
    put16(out + 22, static_cast<uint16_t>(channels));
    put32(out + 24, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(out + 28, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(out + 32, static_cast<uint16_t>(channels * 2));
    put16(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, dataBytes);
}

constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;  // what the header's 32-bit sizes hold

}  // namespace

bool WavStreamWriter::open(const std::string& path, int channels, int sampleRate) {
    (void)close();
    _file.open(path, std::ios::binary | std::ios::trunc);
    if (!_file) {
        Log::error("[WavFile::write] Cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    _path = path;
    _channels = channels;
    _rate = sampleRate;
    _dataBytes = 0;
    char head[44];
    header(head, channels, sampleRate, 0);  // close() writes it again with the sizes
    _file.write(head, 44);
    return true;
}

void WavStreamWriter::append(const float* samples, size_t count) {
    if (!_file.is_open()) return;
    // Counted in whole 2-byte samples, so the total cannot pass kMaxDataBytes.
    const size_t room = static_cast<size_t>((kMaxDataBytes - _dataBytes) / 2);
    count = std::min(count, room);  // a recording past 4 GB stops growing instead of corrupting
    _bytes.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // Scaling by 32767 keeps both ends inside int16_t: 1 gives 32767, -1 gives -32767 and 0.5
        // rounds to 16384.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        put16(_bytes.data() + 2 * i, static_cast<uint16_t>(v));
    }
    _file.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    _dataBytes += _bytes.size();
}

bool WavStreamWriter::close() {
    if (!_file.is_open()) return true;
    char head[44];
    header(head, _channels, _rate, static_cast<uint32_t>(_dataBytes));
    _file.seekp(0);
    _file.write(head, 44);
    _file.flush();
    // Stream errors stick, so this one test also reports writes that failed in open() or append().
    const bool ok = static_cast<bool>(_file);
    _file.close();
    if (!ok) Log::error("[WavFile::write] Writing '" + _path + "' failed.");
    return ok;
}

bool writeWavFile(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate) {
    WavStreamWriter writer;
    if (!writer.open(path, channels, sampleRate)) return false;
    writer.append(samples.data(), samples.size());
    return writer.close();
}

}  // namespace engine
