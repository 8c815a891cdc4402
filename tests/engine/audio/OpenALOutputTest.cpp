// The OpenAL output on OpenAL Soft's wave-file driver: decoded and streamed clips play, pause,
// stop and loop without an OpenAL error, and the device writes its file. What it heard depends
// on wall-clock time, so only the file's format is checked here.
// Its own program: OpenAL Soft reads its configuration once per process.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
    auto written = engine::AudioClip::load(wavOut.string(), engine::AudioClipLoadType::Streaming);
    EXPECT_GE(written->channels(), 1);
    EXPECT_GT(written->frequency(), 0);
}

}  // namespace
