// Without an audio device the game warns once and runs on with the silent virtual output.
// Its own program: OpenAL Soft reads its driver list once per process.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/EngineFixture.h"

namespace {

class NoAudioDeviceTest : public testing_support::EngineFixture {};

TEST_F(NoAudioDeviceTest, OneWarningThenSilentPlaybackGoesOn) {
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    engine::AudioSystem& audio = engine::AudioSystem::current();
    EXPECT_FALSE(audio.useDefaultDevice());
    EXPECT_FALSE(audio.useDefaultDevice());
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 2u);  // once per attempt, not per sound
    EXPECT_TRUE(log().containsFragment("No audio device"));
    ASSERT_NE(audio.virtualBackend(), nullptr);

    auto clip = engine::AudioClip::fromSamples("Beep", audio_testing::sine(440.0f, 0.2f, 8000), 1, 8000);
    auto& source = makeObject().addComponent<engine::AudioSource>();
    source.setClip(clip.get());
    source.play();
    step(6);
    EXPECT_TRUE(source.isPlaying());
    step(10);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
