// Effect players by key and the rising-pitch helper.

#include <gtest/gtest.h>

#include "tests/audio/AudioTestFixture.h"

namespace {

using Vexlo::AudioFX;
using Vexlo::AudioPlayer;
using Vexlo::BasicAudioSO;

class AudioPlayerTest : public audio_testing::AudioFixture {};

TEST_F(AudioPlayerTest, PlaySFXFindsTheFirstEntryOfAKeyAndOnlyOnceSkipsAPlayingEffect) {
    engine::AudioClip* counter = makeClip("Counter", 1.0f);
    engine::AudioClip* shadowed = makeClip("Shadowed", 1.0f);
    BasicAudioSO& first = makeSound({.clips = {counter}});
    BasicAudioSO& second = makeSound({.clips = {shadowed}});
    // Two entries share a key. The first one in the table wins, so the second sound must not start
    // at all.
    makePlayer({{AudioFX::Counter, &first}, {AudioFX::Counter, &second}});

    // With the last argument true, a play is skipped while the effect is still sounding. The
    // starts of `counter` therefore go 1, still 1, then 2 once the argument is false and the two
    // plays overlap.
    AudioPlayer::PlaySFX(AudioFX::Counter, false, true);
    EXPECT_TRUE(AudioPlayer::IsPlaying(AudioFX::Counter));
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::Counter), &first);
    AudioPlayer::PlaySFX(AudioFX::Counter, false, true);
    EXPECT_EQ(startsOf(counter), 1u);
    AudioPlayer::PlaySFX(AudioFX::Counter, false, false);
    EXPECT_EQ(startsOf(counter), 2u);
    EXPECT_EQ(manager->inUseSourceCount(), 2u);
    EXPECT_EQ(startsOf(shadowed), 0u);

    // The earlier overlapping source keeps its place in the pool's in-use count.
    AudioPlayer::StopSFX(AudioFX::Counter);  // the last source only
    EXPECT_EQ(manager->inUseSourceCount(), 1u);
}

TEST_F(AudioPlayerTest, AnUnknownKeyIsReportedByNameAndAnswersNothing) {
    makePlayer({{AudioFX::Counter, &makeSound({.clips = {makeClip("C")}})}});
    AudioPlayer::PlaySFX(AudioFX::Hit);
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "[AudioPlayer::playerSFX] Could not found SFX: 'Hit'"));
    EXPECT_TRUE(output().events().empty());
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::Hit));
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::Hit), nullptr);
    // Stopping an unknown key must simply return; there is no result to check.
    AudioPlayer::StopSFX(AudioFX::Hit);
}

TEST_F(AudioPlayerTest, StopAllSFXStopsEveryEffectOfTheTable) {
    BasicAudioSO& a = makeSound({.clips = {makeClip("A", 1.0f)}});
    // One effect loops and one does not, so neither is left to end by itself before the check.
    BasicAudioSO& b = makeSound({.clips = {makeClip("B", 1.0f)}, .loop = true});
    makePlayer({{AudioFX::Hit, &a}, {AudioFX::Boost, &b}});
    AudioPlayer::PlaySFX(AudioFX::Hit);
    AudioPlayer::PlaySFX(AudioFX::Boost);
    AudioPlayer::StopAllSFX();
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::Hit));
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::Boost));
    EXPECT_EQ(manager->inUseSourceCount(), 0u);
}

TEST_F(AudioPlayerTest, WithoutAManagerOrAPlayerEverythingIsQuiet) {
    BasicAudioSO& a = makeSound({.clips = {makeClip("A", 1.0f)}});
    AudioPlayer::PlaySFX(AudioFX::Hit);  // no player yet
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::Hit));
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::Hit), nullptr);
    makePlayer({{AudioFX::Hit, &a}});
    // The player outlives the manager here. The step lets the destruction take effect before the
    // next play.
    engine::Object::destroy(&manager->sceneObject());
    step();
    AudioPlayer::PlaySFX(AudioFX::Hit);
    EXPECT_FALSE(AudioPlayer::IsPlaying(AudioFX::Hit));
    EXPECT_TRUE(output().events().empty());
    // The lookup needs only the player's table, so it still answers without a manager, while
    // playing and asking whether something plays come to nothing.
    EXPECT_EQ(AudioPlayer::BringAuidoSO(AudioFX::Hit), &a);
}

TEST_F(AudioPlayerTest, ThePitcherMapsProgressOntoItsPitchRange) {
    BasicAudioSO& counter = makeSound({.clips = {makeClip("Tick", 0.01f)}});
    makePlayer({{AudioFX::Counter, &counter}});
    Vexlo::AudioPitcher pitcher(AudioFX::Counter, 0.5f, 1.5f, 0.05f);
    // Four frames are about 0.067 s, more than the 0.05 s interval, so the first play is not held
    // back.
    step(4);  // past the first interval since start
    // Progress is mapped in a straight line onto 0.5 to 1.5: halfway gives 0.5 + 0.5 x 1.0 = 1.0.
    // Progress outside 0 to 1 is limited to the nearer end, so 2 gives 1.5 and -1 gives 0.5.
    for (const auto& [progress, pitch] :
         {std::pair{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.5f}, {2.0f, 1.5f}, {-1.0f, 0.5f}}) {
        // No frame passes between the rounds, so without the reset the interval would swallow
        // every play after the first.
        pitcher.reset();
        pitcher.play(progress);
        ASSERT_NE(counter.source(), nullptr);
        EXPECT_FLOAT_EQ(counter.source()->pitch(), pitch) << progress;
    }
}

TEST_F(AudioPlayerTest, ThePitcherSoundsAtMostOncePerIntervalAndAgainAtOnceAfterReset) {
    BasicAudioSO& counter = makeSound({.clips = {makeClip("Tick", 0.01f)}});
    makePlayer({{AudioFX::Counter, &counter}});
    Vexlo::AudioPitcher pitcher(AudioFX::Counter, 0.5f, 1.5f, 0.05f);
    std::vector<int> soundedFrames;
    for (int frame = 0; frame < 30; ++frame) {
        // A play that is held back adds no output event, so growth of the event list shows which
        // frames sounded.
        const size_t before = output().events().size();
        pitcher.play(0.5f);
        if (output().events().size() > before) soundedFrames.push_back(frame);
        step();
    }
    // Guards the loop below, which would pass without checking anything if there were fewer than
    // two sounds.
    ASSERT_GE(soundedFrames.size(), 5u);
    for (size_t i = 1; i < soundedFrames.size(); ++i) {
        const int gap = soundedFrames[i] - soundedFrames[i - 1];
        // An interval of 0.05 s is three frames at 60 a second; the fourth is allowed because the
        // summed frame times may fall just short of it.
        EXPECT_TRUE(gap == 3 || gap == 4) << "gap " << gap;
    }
    pitcher.reset();
    // No step runs between the reset and this play, so the sound can come only from the reset and
    // not from time passing.
    const size_t before = output().events().size();
    pitcher.play(0.5f);
    EXPECT_GT(output().events().size(), before);
}

TEST_F(AudioPlayerTest, WhileTheSwitchIsOffThePitcherTriesEveryCall) {
    BasicAudioSO& counter = makeSound({.clips = {makeClip("Tick", 0.01f)}});
    makePlayer({{AudioFX::Counter, &counter}});
    Vexlo::AudioPitcher pitcher(AudioFX::Counter, 0.5f, 1.5f, 0.05f);
    step(4);
    manager->setSoundOn(false);
    // The switch blocks this play, and the pitcher must not restart its interval for it. Otherwise
    // the next call, made in the same frame, would be held back too.
    pitcher.play(0.5f);
    manager->setSoundOn(true);
    pitcher.play(0.5f);  // the silenced call did not count as a sound
    // A null source gives a null clip here, so a missing play shows as a failed count and not as a
    // crash.
    EXPECT_EQ(startsOf(counter.source() ? counter.source()->clip() : nullptr), 1u);
}

TEST_F(AudioPlayerTest, AGonePitcherNoLongerDecidesThePitch) {
    // The sound's own pitch is fixed at 1.2, which makes it easy to tell from the 0.5 that the
    // pitcher writes.
    BasicAudioSO& counter = makeSound({.clips = {makeClip("Tick", 0.01f)}, .pitch = {1.2f, 1.2f}});
    makePlayer({{AudioFX::Counter, &counter}});
    {
        // The inner scope ends the pitcher's life before the sound is played again.
        Vexlo::AudioPitcher pitcher(AudioFX::Counter, 0.5f, 1.5f, 0.05f);
        step(4);
        pitcher.play(0.0f);
        EXPECT_FLOAT_EQ(counter.source()->pitch(), 0.5f);
    }
    AudioPlayer::PlaySFX(AudioFX::Counter);
    // The pitcher's last write stays in the range (0.5, 0.5); nothing calls into the dead pitcher.
    EXPECT_FLOAT_EQ(counter.source()->pitch(), 0.5f);
}

}  // namespace
