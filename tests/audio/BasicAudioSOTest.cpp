// The sound asset's choices: clip order, rising and random pitch, volume ranges, batch play and
// the before-play callback.

#include <gtest/gtest.h>

#include "tests/audio/AudioTestFixture.h"

namespace {

using Vexlo::BasicAudioSO;

class BasicAudioSOTest : public audio_testing::AudioFixture {};

TEST_F(BasicAudioSOTest, ClipsInOrderWrapAndRestartAfterResetIndexes) {
    engine::AudioClip* a = makeClip("A");
    engine::AudioClip* b = makeClip("B");
    engine::AudioClip* c = makeClip("C");
    BasicAudioSO& sound = makeSound({.clips = {a, b, c}});
    engine::AudioSource& source = makeSource();
    std::vector<engine::AudioClip*> used;
    // Five plays over three clips wrap once: plays 0 to 2 take A, B and C, and plays 3 and 4 take
    // A and B again. The next clip would be C, so getting A after the reset shows that the
    // position went back to the start.
    for (int i = 0; i < 5; ++i) {
        sound.play(&source);
        used.push_back(source.clip());
    }
    EXPECT_EQ(used, (std::vector<engine::AudioClip*>{a, b, c, a, b}));
    sound.resetIndexes();
    sound.play(&source);
    EXPECT_EQ(source.clip(), a);
}

TEST_F(BasicAudioSOTest, RandomClipsComeFromTheList) {
    engine::AudioClip* a = makeClip("A");
    engine::AudioClip* b = makeClip("B");
    BasicAudioSO& sound = makeSound({.clips = {a, b}, .randomClipPlay = true});
    engine::AudioSource& source = makeSource();
    int countA = 0;
    for (int i = 0; i < 200; ++i) {
        sound.play(&source);
        ASSERT_TRUE(source.clip() == a || source.clip() == b);
        countA += source.clip() == a;
    }
    // A fair choice gives about 100 of 200 with a standard deviation near 7, so bounds 40 away
    // from the mean leave room for chance while still catching a strong bias.
    EXPECT_GT(countA, 60);
    EXPECT_LT(countA, 140);
}

TEST_F(BasicAudioSOTest, TheRisingPitchStepsThroughTheRangeAndStartsAgain) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("A")}, .pitch = {1.0f, 2.0f}, .usePitch = true});
    engine::AudioSource& source = makeSource();
    // The range is 1.0 wide and climbs by 0.1 a play, so ten plays run from 1.0 to 1.9. The
    // eleventh returns to 1.0 and does not reach 2.0. Two rounds show that the cycle repeats.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i) {
            sound.play(&source);
            EXPECT_NEAR(source.pitch(), 1.0f + 0.1f * i, 1e-5f) << "play " << i;
        }
    sound.play(&source);
    EXPECT_NEAR(source.pitch(), 1.0f, 1e-5f);
}

TEST_F(BasicAudioSOTest, WithoutUsePitchNormalPlayResetsThePitchAndBatchPlayLeavesIt) {
    engine::AudioClip* normal = makeClip("N");
    engine::AudioClip* batch = makeClip("B");
    BasicAudioSO& sound = makeSound({.clips = {normal}, .batch = {batch}, .pitch = {0.8f, 1.5f}});
    engine::AudioSource& source = makeSource();
    // 2.5 lies outside the asset's range of 0.8 to 1.5, so finding it after the batch play means
    // that the source's own pitch was kept. The normal play then writes the lower end of the
    // range, 0.8.
    source.setPitch(2.5f);
    sound.testBatch(&source);
    EXPECT_EQ(source.clip(), batch);
    EXPECT_FLOAT_EQ(source.pitch(), 2.5f);
    sound.play(&source);
    EXPECT_FLOAT_EQ(source.pitch(), 0.8f);
}

TEST_F(BasicAudioSOTest, RandomPitchAndVolumeStayInTheirRanges) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("A")},
                                     .volume = {0.5f, 0.8f},
                                     .pitch = {0.9f, 1.1f},
                                     .randomPitch = true,
                                     .usePitch = true});
    engine::AudioSource& source = makeSource();
    // Both trackers start outside the range on the far side, so the first play replaces them. The
    // checks after the loop need draws from the lowest and highest third of 0.5 to 0.8, which a
    // volume stuck at one value could not give.
    float lowVolume = 1.0f, highVolume = 0.0f;
    for (int i = 0; i < 100; ++i) {
        sound.play(&source);
        ASSERT_GE(source.volume(), 0.5f);
        ASSERT_LE(source.volume(), 0.8f);
        ASSERT_GE(source.pitch(), 0.9f);
        ASSERT_LE(source.pitch(), 1.1f);
        lowVolume = std::min(lowVolume, source.volume());
        highVolume = std::max(highVolume, source.volume());
    }
    EXPECT_LT(lowVolume, 0.6f);
    EXPECT_GT(highVolume, 0.7f);

    // The source still has a random volume of at most 0.8 from the loop above, so reading exactly
    // 1.0 shows that a sound without a volume range writes full volume instead of leaving the old
    // value.
    BasicAudioSO& fixed = makeSound({.clips = {makeClip("B")}});
    for (int i = 0; i < 5; ++i) {
        fixed.play(&source);
        EXPECT_EQ(source.volume(), 1.0f);
    }
}

TEST_F(BasicAudioSOTest, ABeforePlayCallbackThatWritesPitchOverridesThisAndLaterPlays) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("A")}, .pitch = {1.0f, 2.0f}, .usePitch = true});
    engine::AudioSource& source = makeSource();
    int calls = 0;
    // The callback runs on both plays but writes the pitch only on the first, when calls is still
    // 0. That write reaches the play in progress, which would otherwise start at 1.0. It also
    // narrows the range to 1.3 at both ends, so the second play gets 1.3 without another write.
    sound.onAudioBeforePlay = [&](engine::AudioSource* s) {
        EXPECT_EQ(s, &source);
        if (calls++ > 0) return;
        EXPECT_FALSE(s->isPlaying());  // configured, not started yet
        sound.setPitch(1.3f);
    };
    sound.play(&source);
    EXPECT_FLOAT_EQ(source.pitch(), 1.3f);
    EXPECT_TRUE(source.isPlaying());
    sound.play(&source);
    EXPECT_FLOAT_EQ(source.pitch(), 1.3f);
    EXPECT_FLOAT_EQ(sound.pitchRange().minValue, 1.3f);
    EXPECT_FLOAT_EQ(sound.pitchRange().maxValue, 1.3f);
    EXPECT_EQ(calls, 2);
}

TEST_F(BasicAudioSOTest, MissingClipsSourcesAndSlotsAreReported) {
    engine::AudioSource& source = makeSource();
    // An empty clip list is an error and leaves the source as it was, which the odd pitch of 1.7
    // makes visible.
    BasicAudioSO& empty = makeSound({});
    source.setPitch(1.7f);
    empty.play(&source);
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "[BasicAudioSO::play(AudioSource)] No audio clip available."));
    EXPECT_FLOAT_EQ(source.pitch(), 1.7f);  // untouched

    empty.play(nullptr);
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "[BasicAudioSO::play] Source is null!"));

    // This list has one entry, and that entry is null, so it does not count as empty. The play
    // reports the null clip at Info level, not Error, and starts nothing.
    BasicAudioSO& holey = makeSound({.clips = {nullptr}});
    holey.play(&source);
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "[BasicAudioSO::play(AudioSource)] Clip is null!"));
    EXPECT_FALSE(source.isPlaying());

    // The preview call reports a null source with its own Info message, where play logs an Error
    // for the same input.
    holey.testPlay(nullptr);
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "[BasicAudioSO::play(AudioSource)] AudioSource is null!"));
}

TEST_F(BasicAudioSOTest, BatchWithoutBatchClipsFallsBackToPlayThroughTheSoundSwitch) {
    engine::AudioClip* normal = makeClip("N");
    BasicAudioSO& sound = makeSound({.clips = {normal}});
    engine::AudioSource& source = makeSource();
    // The fallback goes through play, which obeys the sound switch. With sound off the warning is
    // still logged but the source stays silent. Once sound is on, the same call starts the normal
    // clip, and the manager lists one playing element after the two attempts.
    manager->setSoundOn(false);
    sound.testBatch(&source);
    EXPECT_TRUE(
        log().contains(engine::LogLevel::Warning,
                       "[BasicAudioSO::play(AudioSource)] No batch audio clip available. Fallback to play method."));
    EXPECT_FALSE(source.isPlaying());
    manager->setSoundOn(true);
    sound.testBatch(&source);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), normal);
    EXPECT_EQ(manager->playingAudioElements().size(), 1u);
}

TEST_F(BasicAudioSOTest, BatchClipsGoInTheirOwnOrderAtTheBatchVolume) {
    engine::AudioClip* x = makeClip("X");
    engine::AudioClip* y = makeClip("Y");
    // Equal ends make the random batch volume exactly 0.3, which also sets it apart from the
    // normal volume of 1.0.
    BasicAudioSO& sound = makeSound({.clips = {makeClip("N")}, .batch = {x, y}, .batchVolume = {0.3f, 0.3f}});
    engine::AudioSource& source = makeSource();
    std::vector<engine::AudioClip*> used;
    for (int i = 0; i < 3; ++i) {
        sound.testBatch(&source);
        used.push_back(source.clip());
        EXPECT_FLOAT_EQ(source.volume(), 0.3f);
    }
    // The third preview wraps to X, and the normal clip N does not appear among them.
    EXPECT_EQ(used, (std::vector<engine::AudioClip*>{x, y, x}));
    EXPECT_EQ(sound.source(), nullptr);  // the batch preview does not remember its source
}

TEST_F(BasicAudioSOTest, AuthoredValuesKeepTheEditorLimits) {
    // Values beyond the limits are pulled to the nearest end and not rejected: a count of 40
    // becomes the maximum, and a pitch range of -1 to 9 becomes 0 to 4.
    BasicAudioSO& sound =
        makeSound({.clips = {makeClip("A")}, .requiredCountForBatch = 40, .pitch = {-1.0f, 9.0f}, .pitchStepCount = 0});
    EXPECT_EQ(sound.requiredCountForBatch(), BasicAudioSO::kMaxCountForBatch);
    EXPECT_EQ(sound.pitchRange().minValue, 0.0f);
    EXPECT_EQ(sound.pitchRange().maxValue, 4.0f);
    BasicAudioSO& defaults = makeSound({});
    EXPECT_EQ(defaults.requiredCountForBatch(), 3);
    EXPECT_FALSE(defaults.isLooped());
}

}  // namespace
