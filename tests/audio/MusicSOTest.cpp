// Music assets: lazy loading from "Audio/", play, pause and resume, and fades on the tween engine.

#include <gtest/gtest.h>

#include "audio/MusicSO.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/audio/AudioTestFixture.h"

namespace {

using Vexlo::MusicSO;

class MusicSOTest : public audio_testing::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine::AssetDatabase::setRoot(dataDir());
        std::filesystem::create_directories(dataDir() / "Resources/Audio");
        // A two second tone is written under Resources so that the asset name "Theme" resolves to
        // "Audio/Theme" without its extension.
        audio_testing::writeWav(dataDir() / "Resources/Audio/Theme.wav",
                                audio_testing::sine(220.0f, 2.0f, 8000, 1, 0.3f), 1, 8000,
                                audio_testing::WavEncoding::Pcm16);
    }
    void TearDown() override {
        // The asset root is static and would outlive this fixture, so it is cleared to keep later
        // tests from reading this test's folder.
        engine::AssetDatabase::setRoot(std::nullopt);
        AudioFixture::TearDown();
    }
};

TEST_F(MusicSOTest, TheClipIsStreamedFromTheResourcesOnFirstUseOnly) {
    MusicSO music({.assetName = "Theme", .volume = 0.6f, .pitch = 1.1f});
    EXPECT_EQ(music.assetFullPath(), "Audio/Theme");
    // Neither the constructor nor music() loads the clip. The pointer stays null until cache() or
    // a play asks for it.
    EXPECT_EQ(music.music(), nullptr);
    music.cache();
    engine::AudioClip* clip = music.music();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->loadType(), engine::AudioClipLoadType::Streaming);
    // Removing the file proves later plays do not go back to it.
    std::filesystem::remove(dataDir() / "Resources/Audio/Theme.wav");
    engine::AudioSource& source = makeSource();
    music.play(&source);
    EXPECT_EQ(source.clip(), clip);
    EXPECT_FLOAT_EQ(source.volume(), 0.6f);
    EXPECT_FLOAT_EQ(source.pitch(), 1.1f);
    EXPECT_TRUE(source.loop());
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(MusicSOTest, MissingMusicPlaysNothingAndNamesTheResource) {
    MusicSO music({.assetName = "Nowhere"});
    engine::AudioSource& source = makeSource();
    music.play(&source);
    music.play(&source);
    EXPECT_FALSE(source.isPlaying());
    // Two plays of a missing resource log one error in total, so the failure is not reported again
    // on each play.
    EXPECT_EQ(log().count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log().containsFragment("'Audio/Nowhere'"));
}

TEST_F(MusicSOTest, PauseAndResumeContinueWhereTheMusicPaused) {
    MusicSO music({.assetName = "Theme"});
    engine::AudioSource& source = makeSource();
    music.play(&source);
    // Thirty frames are half a second of play. The thirty frames after the pause must not add to
    // the time, so it still reads about 0.5.
    step(30);
    music.pause(&source);
    step(30);
    const float paused = source.time();
    EXPECT_NEAR(paused, 0.5f, 0.02f);
    music.resume(&source);
    EXPECT_TRUE(source.isPlaying());
    // Six frames add 0.1 seconds to the paused position, which shows that the music went on from
    // there and did not restart.
    step(6);
    EXPECT_NEAR(source.time(), paused + 0.1f, 0.01f);
    music.stop(&source);
    EXPECT_FALSE(source.isPlaying());
    music.resume(&source);  // a stopped source starts again from the top
    EXPECT_TRUE(source.isPlaying());
    // No frame has run since this resume, so the time is exactly 0.
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(MusicSOTest, AFadeInRisesFromSilenceToTheAssetVolumeAndLogsItsProgress) {
    MusicSO music({.assetName = "Theme", .volume = 0.8f});
    engine::AudioSource& source = makeSource();
    music.play(&source);
    bool completed = false;
    // The fade sets the volume to 0 at once, before any frame runs, although play had just set it
    // to 0.8.
    music.fadeIn(1.0f, &source, [&] { completed = true; });
    EXPECT_EQ(source.volume(), 0.0f);
    // At half time an in-expo curve is at 2 to the power of -5, or 1/32, so the volume is about
    // 0.8 / 32 = 0.025.
    step(30);
    EXPECT_LT(source.volume(), 0.1f);  // in-expo: slow at first
    EXPECT_FALSE(completed);
    // This makes 62 frames in all, two more than the one second fade needs, so completion does not
    // hang on the exact last frame.
    step(32);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(source.volume(), 0.8f);
    EXPECT_TRUE(log().contains("************ FadeIn Volume: 0.000000"));
    step(2);
    EXPECT_TRUE(log().containsFragment("************ FadeIn Completed music: Theme Volume: 0.8"));
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(MusicSOTest, AFadeOutStopsTheSourceBeforeItsCallback) {
    MusicSO music({.assetName = "Theme"});
    engine::AudioSource& source = makeSource();
    music.play(&source);
    bool stoppedFirst = false;
    int calls = 0;
    // The callback stores the playing state at the moment it is called. Checking the source after
    // the fade would not show which came first, the stop or the callback.
    music.fadeOut(0.5f, &source, [&] {
        ++calls;
        stoppedFirst = !source.isPlaying();
    });
    // Ten frames are about 0.17 of the 0.5 seconds, so the fade is still running. The next 25
    // bring the total to about 0.58 and end it.
    step(10);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.volume(), 0.0f);
    step(25);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(source.volume(), 0.0f);
    EXPECT_TRUE(log().containsFragment("************ FadeOut Volume: "));
    EXPECT_TRUE(log().containsFragment("************ FadeOut Completed music: Theme Volume: "));
}

TEST_F(MusicSOTest, AFadeOnASourceThatIsDestroyedEndsQuietly) {
    MusicSO music({.assetName = "Theme"});
    engine::AudioSource& source = makeSource();
    music.play(&source);
    bool called = false;
    music.fadeOut(0.5f, &source, [&] { called = true; });
    // The source goes away before the fade's first frame. Forty frames last longer than the fade,
    // so a completion that was going to come would have come by then. The source reference must
    // not be used after this line.
    engine::Object::destroy(&source.sceneObject());
    step(40);
    EXPECT_FALSE(called);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
