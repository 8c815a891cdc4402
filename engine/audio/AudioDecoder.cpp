/*
 * Picks a decoder by a file's first four bytes and turns the file into interleaved float samples.
 * Both decoders do their checks in the constructor, so one that exists has one or two channels and
 * a known length, and stands at its first frame. The WAV one walks the chunks itself, remembers
 * where the sample data lies and converts the raw bytes. The Vorbis one leaves parsing to
 * libvorbisfile and interleaves its output.
 */
#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// Building the value byte by byte works on any host byte order and alignment. The bytes 44 AC 00
// 00 (hex) give 44100. Each byte is widened before its shift so that a high top byte cannot
// overflow a signed int.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

/// A chunk's four-character name, printable characters only.
std::string chunkName(const unsigned char* id) {
    std::string name;
    // A damaged id thus cannot put control bytes into an error message.
    for (int i = 0; i < 4; ++i) name += (id[i] >= 0x20 && id[i] < 0x7F) ? static_cast<char>(id[i]) : '?';
    return "'" + name + "'";
}

/// RIFF/WAVE with a "fmt " and a "data" chunk; other chunks are skipped.
class WavDecoder final : public AudioDecoder {
public:
    // Walks the chunks until "data" and returns with the stream on its first byte, which is where
    // read() goes on. Every other way out of the loop throws.
    explicit WavDecoder(const std::string& path) : _path(path), _in(path, std::ios::binary) {
        if (!_in) throw AudioLoadError(path, "the file does not exist or cannot be opened");
        _in.seekg(0, std::ios::end);
        const auto fileSize = static_cast<uint64_t>(_in.tellg());
        _in.seekg(0);
        unsigned char header[12];
        if (!_in.read(reinterpret_cast<char*>(header), 12)) throw AudioLoadError(path, "truncated WAV header");
        if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
            throw AudioLoadError(path, "not a RIFF/WAVE file");
        bool haveFormat = false;
        for (;;) {
            unsigned char chunk[8];
            if (!_in.read(reinterpret_cast<char*>(chunk), 8))
                throw AudioLoadError(path, haveFormat ? "truncated: no data chunk" : "truncated: no fmt chunk");
            const uint32_t size = le32(chunk + 4);
            const uint64_t bodyStart = static_cast<uint64_t>(_in.tellg());
            const uint64_t bytesLeft = fileSize - bodyStart;
            // Sizes come from the file: none may reach past its end, so a lying header costs nothing.
            if (size > bytesLeft)
                throw AudioLoadError(path, "truncated: the " + chunkName(chunk) + " chunk claims " +
                                               std::to_string(size) + " bytes but the file ends after " +
                                               std::to_string(bytesLeft));
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                if (size < 16) throw AudioLoadError(path, "fmt chunk too short");
                std::vector<unsigned char> fmt(size);
                if (!_in.read(reinterpret_cast<char*>(fmt.data()), size))
                    throw AudioLoadError(path, "truncated fmt chunk");
                _encoding = le16(fmt.data());
                _channels = le16(fmt.data() + 2);
                _rate = static_cast<int>(le32(fmt.data() + 4));
                _bits = le16(fmt.data() + 14);
                // The extensible format keeps the real encoding in the first two bytes of its
                // sub-format field, at offset 24, hence the 26 bytes needed. In a shorter chunk
                // the encoding stays kWaveExtensible and checkFormat() refuses it.
                if (_encoding == kWaveExtensible && size >= 26) _encoding = le16(fmt.data() + 24);
                haveFormat = true;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (!haveFormat) throw AudioLoadError(path, "data chunk before the fmt chunk");
                // Must come before the division below: it rules out zero channels and sample sizes
                // under one byte.
                checkFormat();
                _dataStart = bodyStart;
                // 176400 bytes of 16-bit stereo make 176400 / (2 * 2) = 44100 frames; an
                // incomplete frame at the end is dropped by the division.
                _frames = size / (static_cast<uint64_t>(_channels) * (_bits / 8));
                return;
            } else {
                // RIFF pads chunks to an even length without counting the pad byte: a 5-byte body
                // starting at 44 puts the next chunk at 50.
                _in.seekg(static_cast<std::streamoff>(bodyStart + size + (size & 1)));
            }
        }
    }

    int channels() const override { return _channels; }
    int sampleRate() const override { return _rate; }
    int64_t frameCount() const override { return static_cast<int64_t>(_frames); }

    int64_t read(float* out, int64_t frames) override {
        // Stops at the end of the data chunk, so chunks stored after it are not read as sound.
        // With 1000 frames in the file and 900 already read, a request for 256 gives 100.
        const int64_t wanted = std::min<int64_t>(frames, static_cast<int64_t>(_frames - _position));
        if (wanted <= 0) return 0;
        const size_t bytesPerSample = _bits / 8;
        const size_t count = static_cast<size_t>(wanted) * _channels;
        // The buffer is a member so that its memory is reused from one read to the next.
        _raw.resize(count * bytesPerSample);
        // The constructor found the whole chunk inside the file, so a short read means that the
        // file changed or the read failed.
        if (!_in.read(reinterpret_cast<char*>(_raw.data()), static_cast<std::streamsize>(_raw.size())))
            throw AudioLoadError(_path, "truncated sample data");
        for (size_t i = 0; i < count; ++i) out[i] = sampleAt(_raw.data() + i * bytesPerSample);
        _position += static_cast<uint64_t>(wanted);
        return wanted;
    }

    void rewind() override {
        // A stream in a failed state ignores seeks, so the error flags go first.
        _in.clear();
        _in.seekg(static_cast<std::streamoff>(_dataStart));
        _position = 0;
    }

private:
    // sampleAt() and the frame arithmetic rely on these limits and do not check again.
    void checkFormat() const {
        if (_channels < 1 || _channels > 2)
            throw AudioLoadError(_path, "unsupported channel count " + std::to_string(_channels) + " (1 or 2)");
        if (_rate < 1000 || _rate > 192000)
            throw AudioLoadError(_path, "unsupported sample rate " + std::to_string(_rate));
        const bool pcm = _encoding == kWavePcm && (_bits == 8 || _bits == 16 || _bits == 24 || _bits == 32);
        const bool ieee = _encoding == kWaveFloat && _bits == 32;
        if (!pcm && !ieee)
            throw AudioLoadError(_path, "unsupported WAV encoding " + std::to_string(_encoding) + " with " +
                                            std::to_string(_bits) + " bits (PCM 8/16/24/32 or 32-bit float)");
    }

    float sampleAt(const unsigned char* p) const {
        if (_encoding == kWaveFloat) {
            float f;
            // Copying avoids a misaligned or wrongly typed access. Float samples pass through
            // unscaled and are not clamped to -1 … 1.
            std::memcpy(&f, p, 4);
            return f;
        }
        switch (_bits) {
            case 8:
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes
                // 127/128.
                return (static_cast<int>(p[0]) - 128) / 128.0f;
            case 16:
                // The signed cast restores negative values: 0x8000 becomes -32768, which scales to
                // -1.
                return static_cast<int16_t>(le16(p)) / 32768.0f;
            case 24: {
                int32_t v = int32_t(p[0]) | int32_t(p[1]) << 8 | int32_t(p[2]) << 16;
                // Extends the sign from bit 23: 0xFFFFFF is 16777215, less 16777216 gives -1.
                if (v & 0x800000) v -= 0x1000000;
                return static_cast<float>(v) / 8388608.0f;
            }
            // Only 32-bit PCM gets here, since checkFormat() admits no other size.
            default:
                return static_cast<float>(static_cast<int32_t>(le32(p))) / 2147483648.0f;
        }
    }

    std::string _path;
    std::ifstream _in;
    uint16_t _encoding = 0;
    int _channels = 0;
    int _rate = 0;
    uint16_t _bits = 0;
    // Byte offset of the first sample in the file, the target of rewind().
    uint64_t _dataStart = 0;
    uint64_t _frames = 0;
    // Frames read since the start or the last rewind; never above _frames.
    uint64_t _position = 0;
    std::vector<unsigned char> _raw;
};

std::string vorbisError(int code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        case OV_HOLE:
            return "damaged or truncated stream";
        case OV_EBADLINK:
            return "bad link in the stream";
        default:
            return "Vorbis error " + std::to_string(code);
    }
}

/// Ogg Vorbis through libvorbisfile, which reads the file incrementally.
class VorbisDecoder final : public AudioDecoder {
public:
    explicit VorbisDecoder(const std::string& path) : _path(path) {
        const int status = ov_fopen(path.c_str(), &_file);
        if (status != 0) throw AudioLoadError(path, vorbisError(status));
        // Set only after a successful open, so close() does not clear a file that was never
        // opened.
        _open = true;
        const vorbis_info* info = ov_info(&_file, -1);
        _channels = info ? info->channels : 0;
        _rate = info ? static_cast<int>(info->rate) : 0;
        // The length of the whole file in frames; libvorbisfile returns a negative code when it
        // cannot seek, which the check below refuses.
        _frames = ov_pcm_total(&_file, -1);
        if (_channels < 1 || _channels > 2) {
            // A constructor that throws does not run its own destructor, so the file is closed by
            // hand here and below.
            close();
            throw AudioLoadError(path, "unsupported channel count " + std::to_string(_channels) + " (1 or 2)");
        }
        if (_frames < 0) {
            close();
            throw AudioLoadError(path, "the stream has no known length (truncated or not seekable)");
        }
    }
    ~VorbisDecoder() override { close(); }

    int channels() const override { return _channels; }
    int sampleRate() const override { return _rate; }
    int64_t frameCount() const override { return _frames; }

    int64_t read(float* out, int64_t frames) override {
        int64_t done = 0;
        // One call to the library may give fewer frames than asked for, so this repeats until the
        // request is filled or the stream ends.
        while (done < frames) {
            float** pcm = nullptr;
            // The cap also keeps the count within an int, however many frames are asked for.
            const int want = static_cast<int>(std::min<int64_t>(frames - done, 4096));
            const long got = ov_read_float(&_file, &pcm, want, &_section);
            // At the end of the stream the frames gathered so far are returned; the next call then
            // gives 0.
            if (got == 0) break;
            // A gap in the data (OV_HOLE) counts as damage too, and ends the read instead of being
            // skipped.
            if (got < 0) throw AudioLoadError(_path, vorbisError(static_cast<int>(got)));
            // The library gives one array per channel. In stereo, with 100 frames done, frame 2 of
            // channel 1 goes to out[(100 + 2) * 2 + 1], index 205.
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < _channels; ++c) out[(done + f) * _channels + c] = pcm[c][f];
            done += got;
        }
        return done;
    }

    void rewind() override { ov_pcm_seek(&_file, 0); }

private:
    // Clearing the flag makes a second call do nothing.
    void close() {
        if (_open) ov_clear(&_file);
        _open = false;
    }

    std::string _path;
    OggVorbis_File _file{};
    bool _open = false;
    int _section = 0;
    int _channels = 0;
    int _rate = 0;
    int64_t _frames = 0;
};

}  // namespace

// The file's extension plays no part in the choice. Opening the file here first gives both formats
// the same message for a missing file; the chosen decoder then opens it again from the start.
std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) throw AudioLoadError(path, "the file does not exist or cannot be opened");
    std::array<char, 4> magic{};
    if (!probe.read(magic.data(), 4)) throw AudioLoadError(path, "the file is too short to be a sound file");
    probe.close();
    if (std::memcmp(magic.data(), "RIFF", 4) == 0) return std::make_unique<WavDecoder>(path);
    if (std::memcmp(magic.data(), "OggS", 4) == 0) return std::make_unique<VorbisDecoder>(path);
    throw AudioLoadError(path, "unsupported file type (WAV or Ogg Vorbis are read)");
}

}  // namespace engine
