// Loading sound files: every WAV sample format, Ogg Vorbis decoded and streamed, and the errors
// that name the file for missing, truncated and unsupported ones.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/EngineFixture.h"

namespace {

using audio_testing::WavEncoding;
using engine::AudioClip;
using engine::AudioClipLoadType;
using engine::AudioLoadError;

// Each test writes small sound files into the fixture's data directory, loads them and checks the
// decoded samples or the failure. Two loading paths are covered: AudioClip::load hands the caller
// its own clip and throws AudioLoadError, while AudioClips keeps what it loaded, returns null on
// failure and writes to the log. That cache and the asset root outlive a test object, so TearDown
// clears both before the base fixture is torn down.
class AudioClipTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        engine::AudioClips::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
    std::string file(const std::string& name) const { return (dataDir() / name).string(); }
};

// Writes the string's full length, zero bytes included; binary mode keeps newline bytes from being
// translated on platforms that do so.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the four bytes lowest first, as RIFF sizes are stored: 1 << 20 becomes 00 00 10 00. The
// braced list fixes the length at four, so zero bytes don't end the string.
std::string le32(uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}

struct EncodingCase {
    WavEncoding encoding;
    // Largest allowed difference per sample on the -1 to 1 scale. One 8-bit step is 1/128, about
    // 0.008, so 0.02 allows roughly two steps; a 16-bit step is about 0.00003. Float32 stores the
    // value itself and gets no slack.
    float tolerance;
};

class WavEncodingTest : public AudioClipTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(WavEncodingTest, DecodesTheSamplesOfEverySupportedFormat) {
    const auto samples = audio_testing::sine(440.0f, 0.1f, 8000, 2, 0.8f);
    audio_testing::writeWav(file("tone.wav"), samples, 2, 8000, GetParam().encoding);
    auto clip = AudioClip::load(file("tone.wav"), AudioClipLoadType::DecompressOnLoad);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // Counts frames, not floats: 0.1 s at 8000 Hz is 800 frames, while the interleaved stereo data
    // holds twice as many values.
    EXPECT_EQ(clip->samples(), 800);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
    EXPECT_EQ(clip->name(), "tone");
    ASSERT_EQ(clip->data().size(), samples.size());
    // The stride is odd, so the checked indices (0, 37, 74 and on) alternate between left and
    // right channel, and swapped or merged channels would show.
    for (size_t i = 0; i < samples.size(); i += 37) EXPECT_NEAR(clip->data()[i], samples[i], GetParam().tolerance) << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavEncodingTest,
                         ::testing::Values(EncodingCase{WavEncoding::Pcm8, 0.02f},
                                           EncodingCase{WavEncoding::Pcm16, 1e-4f},
                                           EncodingCase{WavEncoding::Pcm24, 1e-6f},
                                           EncodingCase{WavEncoding::Pcm32, 1e-6f},
                                           EncodingCase{WavEncoding::Float32, 0.0f}));

TEST_F(AudioClipTest, BadFilesRaiseAnErrorThatNamesTheFileAndTheReason) {
    const auto samples = audio_testing::sine(440.0f, 0.1f, 8000);
    // 800 mono 16-bit samples take 1600 bytes, far fewer than the 100000 passed here, and the load
    // must report the file as truncated.
    audio_testing::writeWav(file("cut.wav"), samples, 1, 8000, WavEncoding::Pcm16, 100000);
    std::ofstream(file("text.wav")) << "RIFF....WAVEnot really";
    // The space after \x03 ends the hex escape; a letter such as 'a' there would be read as
    // another digit.
    std::ofstream(file("song.mp3")) << "ID3\x03 an mp3 header";
    std::ofstream(file("tiny.wav")) << "RI";
    { std::ofstream(file("fake.ogg")) << "OggS but nothing after"; }

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.wav", "does not exist"},     {"cut.wav", "truncated"},  {"text.wav", "truncated"},
        {"song.mp3", "unsupported file type"}, {"tiny.wav", "too short"}, {"fake.ogg", ""},
    };
    for (const auto& [name, reason] : cases) {
        try {
            (void)AudioClip::load(file(name), AudioClipLoadType::DecompressOnLoad);
            // A non-fatal failure, so the remaining files are still tried. An exception of another
            // type is not caught and fails the test.
            ADD_FAILURE() << name << " loaded";
        } catch (const AudioLoadError& e) {
            EXPECT_EQ(e.path(), file(name));
            EXPECT_NE(std::string(e.what()).find("'" + file(name) + "'"), std::string::npos) << e.what();
            EXPECT_NE(e.reason().find(reason), std::string::npos) << name << ": " << e.reason();
        }
    }
}

TEST_F(AudioClipTest, UnsupportedWavLayoutsAreRefused) {
    const auto samples = audio_testing::sine(440.0f, 0.05f, 8000, 1);
    // 64-bit float is not read: patch the bits field of a float file.
    audio_testing::writeWav(file("f64.wav"), samples, 1, 8000, WavEncoding::Float32);
    {
        std::fstream patch(file("f64.wav"), std::ios::in | std::ios::out | std::ios::binary);
        // Byte 34 is the low byte of the bits-per-sample field: 12 bytes of RIFF header, 8 of
        // chunk header, then 14 into the format chunk. Opening with in and out keeps the other
        // bytes, and the enclosing block closes the stream so the patch is on disk before loading.
        patch.seekp(34);
        patch.put(64);
    }
    EXPECT_THROW((void)AudioClip::load(file("f64.wav"), AudioClipLoadType::DecompressOnLoad), AudioLoadError);
}

TEST_F(AudioClipTest, TheClipCacheLogsABadFileOnceAndGoesOnSilent) {
    engine::AudioClip* first = engine::AudioClips::load(file("nothing.wav"));
    engine::AudioClip* second = engine::AudioClips::load(file("nothing.wav"));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    // Two failed loads of one path leave a single error, so a sound requested repeatedly doesn't
    // flood the log.
    EXPECT_EQ(log().count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log().containsFragment(file("nothing.wav")));

    audio_testing::writeWav(file("ok.wav"), audio_testing::sine(440.0f, 0.05f, 8000), 1, 8000, WavEncoding::Pcm16);
    engine::AudioClip* ok = engine::AudioClips::load(file("ok.wav"));
    ASSERT_NE(ok, nullptr);
    // Loading a path again returns the same object, not a second decoded copy.
    EXPECT_EQ(engine::AudioClips::load(file("ok.wav")), ok);
}

TEST_F(AudioClipTest, ResourcesAreFoundByPathWithoutExtension) {
    engine::AssetDatabase::setRoot(dataDir());
    std::filesystem::create_directories(dataDir() / "Resources/Audio");
    audio_testing::writeOgg(dataDir() / "Resources/Audio/Theme.ogg", audio_testing::sine(220.0f, 0.5f, 22050), 1,
                            22050);
    // The name is relative to the Resources folder under the asset root and leaves out ".ogg".
    engine::AudioClip* clip = engine::AudioClips::loadResource("Audio/Theme", AudioClipLoadType::Streaming);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->loadType(), AudioClipLoadType::Streaming);
    // A streaming clip holds no decoded samples, yet its length is known right after loading.
    EXPECT_TRUE(clip->data().empty());
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);

    EXPECT_EQ(engine::AudioClips::loadResource("Audio/Missing"), nullptr);
    EXPECT_EQ(engine::AudioClips::loadResource("Audio/Missing"), nullptr);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log().containsFragment("'Audio/Missing'"));
}

TEST_F(AudioClipTest, OggDecodesWholeOrStreamsTheSameSound) {
    const auto samples = audio_testing::sine(330.0f, 1.0f, 22050, 2, 0.5f);
    audio_testing::writeOgg(file("loop.ogg"), samples, 2, 22050);
    auto whole = AudioClip::load(file("loop.ogg"), AudioClipLoadType::DecompressOnLoad);
    EXPECT_EQ(whole->channels(), 2);
    EXPECT_EQ(whole->frequency(), 22050);
    EXPECT_EQ(whole->samples(), 22050);
    // Lossy, but the tone's level survives.
    double sum = 0.0;
    for (float s : whole->data()) sum += s * s;
    // The root mean square of a sine is its amplitude over the square root of 2, here about 0.354.
    // Comparing levels tolerates the codec's changes to single samples.
    EXPECT_NEAR(std::sqrt(sum / whole->data().size()), 0.5 / std::sqrt(2.0), 0.02);

    auto streamed = AudioClip::load(file("loop.ogg"), AudioClipLoadType::Streaming);
    auto decoder = streamed->openStream();
    std::vector<float> chunk(1000 * 2);
    int64_t total = 0, got = 0;
    bool same = true;
    // Reads count frames, so 1000 frames fill the 2000 floats of the stereo chunk. The last read
    // may be short, and zero ends the loop.
    while ((got = decoder->read(chunk.data(), 1000)) > 0) {
        // Streaming must match the whole decode bit for bit. One flag gathers the result instead
        // of an assertion for each of the 44100 values.
        for (int64_t i = 0; i < got * 2; ++i) same = same && chunk[i] == whole->data()[total * 2 + i];
        total += got;
    }
    EXPECT_EQ(total, 22050);
    EXPECT_TRUE(same);
    decoder->rewind();
    EXPECT_EQ(decoder->read(chunk.data(), 1000), 1000);
    // Index 2 is the left sample of the second frame; the chunk was refilled after the rewind, so
    // this proves reading restarted at the beginning.
    EXPECT_EQ(chunk[2], whole->data()[2]);
}

TEST_F(AudioClipTest, AnOggCutInItsHeadersIsRefused) {
    audio_testing::writeOgg(file("full.ogg"), audio_testing::sine(330.0f, 0.5f, 22050), 1, 22050);
    std::ifstream in(file("full.ogg"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The first Ogg page of a Vorbis stream takes 58 bytes, so 60 bytes keep the identification
    // header but lose the comment and setup headers that decoding needs.
    std::ofstream(file("cut.ogg"), std::ios::binary) << bytes.substr(0, 60);
    EXPECT_THROW((void)AudioClip::load(file("cut.ogg"), AudioClipLoadType::Streaming), AudioLoadError);
}

TEST_F(AudioClipTest, ChunkSizesBeyondTheFileAreRefusedBeforeAnythingIsAllocated) {
    // A valid format chunk: PCM, mono, 8000 Hz, 16000 bytes per second, 2 bytes per frame, 16
    // bits. The explicit lengths keep the zero bytes, which would otherwise end the literals
    // early.
    const std::string format = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
                               std::string("\x02\x00\x10\x00", 4);
    struct Case {
        const char* name;
        std::string body;  // everything after "RIFF" size "WAVE"
        const char* reason;
    };
    const std::vector<Case> cases = {
        // 44 bytes in all, with a format chunk that claims 4 GB.
        {"fmt-4gb.wav", "fmt " + le32(0xFFFFFFF0u) + std::string(24, '\0'), "'fmt ' chunk claims 4294967280 bytes"},
        {"fmt-1mb.wav", "fmt " + le32(1u << 20) + std::string(24, '\0'), "'fmt ' chunk claims 1048576 bytes"},
        {"list-4gb.wav", format + "LIST" + le32(0xFFFFFFFFu) + "INFO", "'LIST' chunk claims 4294967295 bytes"},
        {"data-1mb.wav", format + "data" + le32(1u << 20) + std::string(8, '\0'), "'data' chunk claims 1048576"},
    };
    for (const auto& c : cases) {
        // The RIFF size counts what follows it, the 4 bytes of "WAVE" plus the body. It is correct
        // in these files, so only the inner chunk's size can cause the refusal.
        writeBytes(file(c.name), "RIFF" + le32(static_cast<uint32_t>(4 + c.body.size())) + "WAVE" + c.body);
        try {
            (void)AudioClip::load(file(c.name), AudioClipLoadType::DecompressOnLoad);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const AudioLoadError& e) {
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.reason();
            EXPECT_NE(e.reason().find("the file ends after"), std::string::npos) << c.name << ": " << e.reason();
        }
    }
}

}  // namespace
