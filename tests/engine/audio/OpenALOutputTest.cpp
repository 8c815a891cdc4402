// The OpenAL output on OpenAL Soft's wave-file driver: decoded and streamed clips play, pause,
// stop and loop without an OpenAL error, and the device writes what it heard to its file. The
// device mixes on the wall clock, so the test lets the music play for a moment of real time and
// then looks for it in the file: sound at its level and at its pitch, not silence.
// Its own program: OpenAL Soft reads its configuration once per process.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/EngineFixture.h"

namespace {

class OpenALOutputTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        engine::AudioClips::unloadAll();
        EngineFixture::TearDown();
    }
};

TEST_F(OpenALOutputTest, PlaysDecodedAndStreamedClipsOnTheDevice) {
    const auto wavOut = dataDir() / "device.wav";
    const auto config = dataDir() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << wavOut.string() << "\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    engine::AudioSystem& audio = engine::AudioSystem::current();
    ASSERT_TRUE(audio.useDefaultDevice());
    EXPECT_EQ(audio.backend().name(), "OpenAL");

    const auto streamedPath = dataDir() / "long.wav";
    audio_testing::writeWav(streamedPath, audio_testing::sine(220.0f, 0.5f, 22050, 2), 2, 22050,
                            audio_testing::WavEncoding::Pcm16);
    engine::AudioClip* streamed = engine::AudioClips::load(streamedPath.string(), engine::AudioClipLoadType::Streaming);
    auto decoded = engine::AudioClip::fromSamples("Beep", audio_testing::sine(440.0f, 0.1f, 22050), 1, 22050);
    ASSERT_NE(streamed, nullptr);

    auto& music = makeObject("Music").addComponent<engine::AudioSource>();
    music.setClip(streamed);
    music.setLoop(true);
    auto& effect = makeObject("Effect").addComponent<engine::AudioSource>();
    effect.setClip(decoded.get());
    effect.setSpatialBlend(1.0f);
    music.play();
    effect.play();
    // A moment of wall-clock time for the device's own mixing thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    step(30);
    music.pause();
    step(2);
    music.unPause();
    effect.play();
    step(60);  // past the streamed clip's end: it loops by refilling
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    step(2);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 0u);

    audio.setBackend(std::make_unique<engine::VirtualAudioBackend>());  // closes the device
    auto written = engine::AudioClip::load(wavOut.string(), engine::AudioClipLoadType::DecompressOnLoad);
    ASSERT_GE(written->channels(), 1);
    ASSERT_GT(written->frequency(), 0);
    const std::vector<float>& heard = written->data();
    float peak = 0.0f;
    for (float s : heard) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2f);  // the music's 0.5, whatever the device's panning takes off
    // Somewhere the music plays alone: a 50 ms stretch of the first channel at 220 Hz.
    const int channels = written->channels();
    const auto window = static_cast<size_t>(written->frequency() / 20);
    const size_t frames = heard.size() / static_cast<size_t>(channels);
    bool heardTheMusic = false;
    for (size_t start = 0; start + window < frames && !heardTheMusic; start += window) {
        int crossings = 0;
        float loudest = 0.0f;
        for (size_t i = start + 1; i < start + window; ++i) {
            const float a = heard[(i - 1) * channels], b = heard[i * channels];
            crossings += (a < 0.0f) != (b < 0.0f);
            loudest = std::max(loudest, std::abs(b));
        }
        const double hz = crossings / 2.0 * 20.0;
        heardTheMusic = loudest > 0.2f && std::abs(hz - 220.0) < 30.0;
    }
    EXPECT_TRUE(heardTheMusic);
}

}  // namespace
