/*
 * Makes sine tones and stores them as WAV or Ogg Vorbis files for the audio tests. Samples travel
 * as interleaved floats: sine fills such a vector, and both writers take one along with the
 * channel count and rate needed to read it. writeWav lays out its header field by field through
 * put and converts each sample to the chosen format. writeOgg feeds the samples in chunks to the
 * Vorbis encoder, whose packets are gathered into Ogg pages and written as they fill.
 */
#include "tests/engine/audio/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>

namespace audio_testing {

// The length is cut to whole frames, so 0.25 s at 8000 Hz gives 2000 frames. Each channel of a
// frame carries the same value.
std::vector<float> sine(float hz, float seconds, int rate, int channels, float amplitude) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * i / rate);
    return out;
}

namespace {
// Writes the lowest byte first, as RIFF files need, whatever the byte order of the machine: 8000
// in 4 bytes becomes 40 1F 00 00.
void put(std::ofstream& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF));
}
}  // namespace

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int rate,
              WavEncoding encoding, int64_t dataSizeOverride) {
    const int bits = encoding == WavEncoding::Pcm8    ? 8
                     : encoding == WavEncoding::Pcm16 ? 16
                     : encoding == WavEncoding::Pcm24 ? 24
                                                      : 32;
    const uint64_t dataBytes = samples.size() * (bits / 8);
    // Zero is a valid override and declares an empty data chunk; only a negative value means the
    // real size. The samples are written in full either way.
    const uint64_t declared = dataSizeOverride >= 0 ? static_cast<uint64_t>(dataSizeOverride) : dataBytes;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put(out, 36 + declared, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    // In the WAV format tag, 3 stands for IEEE float samples and 1 for integer PCM.
    put(out, encoding == WavEncoding::Float32 ? 3 : 1, 2);
    put(out, channels, 2);
    put(out, rate, 4);
    put(out, rate * channels * bits / 8, 4);
    put(out, channels * bits / 8, 2);
    put(out, bits, 2);
    out.write("LIST", 4);  // a chunk the reader must skip
    // The chunk's body is just the four letters that follow.
    put(out, 4, 4);
    out.write("INFO", 4);
    out.write("data", 4);
    put(out, declared, 4);
    for (float s : samples) {
        switch (encoding) {
            case WavEncoding::Pcm8:
                // 8-bit WAV samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
                put(out, static_cast<uint8_t>(std::lround(s * 127.0f) + 128), 1);
                break;
            case WavEncoding::Pcm16:
                put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))), 2);
                break;
            case WavEncoding::Pcm24:
                put(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(s * 8388607.0f))) & 0xFFFFFF, 3);
                break;
            case WavEncoding::Pcm32:
                // Scaled in double because a float would round 2147483647 up to 2147483648, and a
                // full-scale sample would then overflow int32_t.
                put(out,
                    static_cast<uint32_t>(static_cast<int32_t>(std::lround(static_cast<double>(s) * 2147483647.0))), 4);
                break;
            case WavEncoding::Float32: {
                uint32_t bitsOf;
                std::memcpy(&bitsOf, &s, 4);
                put(out, bitsOf, 4);
                break;
            }
        }
    }
}

void writeOgg(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::ofstream out(path, std::ios::binary);
    auto writePage = [&out](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream opens with these three packets in this order. They are flushed to pages
    // before any audio goes in, so the audio starts on a page of its own.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // For 2400 frames the chunks are 1024, 1024, 352 and then 0, and the zero chunk tells the
        // encoder that the input has ended.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            // The encoder wants one array per channel, so the interleaved samples are split here.
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        // A chunk may complete no block or several, so the blocks are drained until none is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // If the input is over and no end-of-stream page came out, the remaining packets are
        // flushed and the loop still ends.
        if (chunk == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page)) writePage(page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // Cleared last because the encoder state set up from it refers to it.
    vorbis_info_clear(&info);
}

}  // namespace audio_testing
