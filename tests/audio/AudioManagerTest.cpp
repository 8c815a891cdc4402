// The audio manager's pool, its list of playing pairs, the per-frame sweep and the sound switch.

#include <gtest/gtest.h>

#include "core/VexloConstants.h"
#include "tests/audio/AudioTestFixture.h"

namespace {

using Vexlo::BasicAudioSO;

class AudioManagerTest : public audio_testing::AudioFixture {};

TEST_F(AudioManagerTest, OverlappingPlaysTakeTwoPooledSourcesThatAreReusedLastReturnedFirst) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("Shot", 0.2f)}});
    manager->play(&sound, false);
    // The asset remembers just its latest source, so this one is saved before the second play
    // replaces it.
    engine::AudioSource* first = sound.source();
    manager->play(&sound, true);
    engine::AudioSource* second = sound.source();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->outputAudioMixerGroup(), &mixer->masterGroup());
    // The second argument of `play` decides the spatial blend: false gives 0, true gives 1.
    EXPECT_EQ(first->spatialBlend(), 0.0f);
    EXPECT_EQ(second->spatialBlend(), 1.0f);
    // Pooled sources are components on one shared object, not an object each.
    EXPECT_EQ(&first->sceneObject(), &second->sceneObject());
    EXPECT_EQ(first->sceneObject().name(), "AudioSources");
    EXPECT_EQ(manager->inUseSourceCount(), 2u);

    step(15);  // 0.25 s: both have ended; the sweep returns them
    EXPECT_EQ(manager->inUseSourceCount(), 0u);
    EXPECT_EQ(manager->availableSourceCount(), 2u);
    EXPECT_TRUE(manager->playingAudioElements().empty());

    manager->play(&sound, false);
    engine::AudioSource* reused = sound.source();
    manager->play(&sound, false);
    // The sweep returned `first` and then `second`, so `second` is on top of the stack.
    EXPECT_EQ(reused, second);
    EXPECT_EQ(sound.source(), first);
    // Still two components after four plays, so the pool grew only for the overlap and then reused
    // what it had.
    EXPECT_EQ(first->sceneObject().getComponents<engine::AudioSource>().size(), 2u);
}

TEST_F(AudioManagerTest, ALoopingSoundHoldsItsSourceUntilStopped) {
    BasicAudioSO& loop = makeSound({.clips = {makeClip("Engine", 0.1f)}, .loop = true});
    manager->play(&loop, false);
    // One second is ten times the clip's length; a sound that did not loop would have been swept
    // long before.
    step(60);
    EXPECT_TRUE(manager->isPlaying(&loop));
    EXPECT_EQ(manager->inUseSourceCount(), 1u);
    // Stopping works in two stages: the source goes back to the pool at once, while the playing
    // pair stays listed until the next sweep. Code that reads the list between the two must expect
    // a pair that is already stopped.
    manager->stop(&loop);
    EXPECT_EQ(loop.source(), nullptr);
    EXPECT_EQ(manager->inUseSourceCount(), 0u);
    EXPECT_EQ(manager->availableSourceCount(), 1u);
    EXPECT_FALSE(manager->isPlaying(&loop));
    EXPECT_EQ(manager->playingAudioElements().size(), 1u);  // until the sweep
    step();
    EXPECT_TRUE(manager->playingAudioElements().empty());
    manager->stop(&loop);  // no source any more: nothing happens
    // The count stays at 1, so the repeated stop did not put the same source into the pool twice.
    EXPECT_EQ(manager->availableSourceCount(), 1u);
}

TEST_F(AudioManagerTest, TheSwitchOffStopsEverythingReturnsSourcesAndBlocksLaterPlays) {
    BasicAudioSO& loop = makeSound({.clips = {makeClip("Music", 0.1f)}, .loop = true});
    BasicAudioSO& shot = makeSound({.clips = {makeClip("Shot", 1.0f)}});
    engine::AudioSource& own = makeSource();
    manager->play(&loop, false);
    manager->play(&shot, false);
    // Saved now because the play on `own` makes the asset forget it. Switching off must therefore
    // reach this source through the manager's list of pairs, as stopping the asset would miss it.
    engine::AudioSource* pooledShot = shot.source();
    shot.play(&own);  // the asset now remembers only `own`
    EXPECT_EQ(manager->inUseSourceCount(), 2u);

    sendSoundState(false);
    EXPECT_FALSE(manager->isSoundOn());
    EXPECT_FALSE(own.isPlaying());
    EXPECT_FALSE(pooledShot->isPlaying());
    EXPECT_FALSE(manager->isPlaying(&loop));
    EXPECT_EQ(manager->inUseSourceCount(), 0u);
    // Two sources come back, not three: `own` is stopped but belongs to the caller.
    EXPECT_EQ(manager->availableSourceCount(), 2u);

    // Emptying the record means any event seen afterwards comes from the plays below.
    output().clearEvents();
    manager->play(&shot, false);
    // The switch also blocks a play made directly on the asset with the caller's source, not just
    // one made through the manager.
    shot.play(&own);
    EXPECT_TRUE(output().events().empty());
    EXPECT_EQ(manager->availableSourceCount(), 2u);

    manager->setSoundOn(true);  // nothing resumes by itself
    step();
    EXPECT_TRUE(output().events().empty());
    EXPECT_TRUE(manager->playingAudioElements().empty());
    manager->play(&shot, false);
    // The starts from before the switch went with the cleared events, so just this new play is
    // counted.
    EXPECT_EQ(startsOf(shot.source()->clip()), 1u);
}

TEST_F(AudioManagerTest, ACallerOwnedSourcePlayedTwiceIsRegisteredOnceAndNeverPooled) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("Click", 1.0f)}});
    engine::AudioSource& own = makeSource();
    sound.play(&own);
    sound.play(&own);
    // The pair of asset and source is listed once, though the clip really starts twice.
    EXPECT_EQ(manager->playingAudioElements().size(), 1u);
    EXPECT_EQ(startsOf(own.clip()), 2u);
    sound.stop();
    EXPECT_FALSE(own.isPlaying());
    // A source handed in by the caller is stopped but does not enter the pool, or it could later
    // be lent to another sound.
    EXPECT_EQ(manager->availableSourceCount(), 0u);
    step();
    EXPECT_TRUE(manager->playingAudioElements().empty());
}

TEST_F(AudioManagerTest, StopReachesOnlyTheLastSourceOfAnAsset) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("Hum", 1.0f)}});
    engine::AudioSource& a = makeSource("A");
    engine::AudioSource& b = makeSource("B");
    sound.play(&a);
    sound.play(&b);
    // The asset holds a single source, so the second play drops its link to the first, which plays
    // on. To silence every source, use the manager's switch or disable it.
    sound.stop();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
}

TEST_F(AudioManagerTest, StartSetsTheMasterVolumeAndDisablingStopsAll) {
    float volume = 0.0f;
    // The volume is read after a frame has run. The variable starts at 0, so the 10 can only have
    // come from the mixer.
    step();
    ASSERT_TRUE(mixer->getFloat("MasterVolume", volume));
    EXPECT_EQ(volume, 10.0f);
    BasicAudioSO& loop = makeSound({.clips = {makeClip("Loop", 0.1f)}, .loop = true});
    manager->play(&loop, false);
    // The pointer is kept from before the disabling, so the source can be checked after the
    // manager has taken it back.
    engine::AudioSource* source = loop.source();
    manager->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(manager->inUseSourceCount(), 0u);
    // Disabled, it no longer listens to the switch.
    sendSoundState(false);
    EXPECT_TRUE(manager->isSoundOn());
}

TEST_F(AudioManagerTest, AMixerWithoutAMasterGroupIsReportedAndSourcesGoStraightOut) {
    // This second manager is given no mixer or audio parent before it is activated. The lack is
    // logged as information and does not stop it from playing.
    auto& object = makeObject("Other");
    object.setActive(false);
    auto& bare = object.addComponent<Vexlo::AudioManager>();
    object.setActive(true);
    EXPECT_TRUE(
        log().contains(engine::LogLevel::Info, "[AudioManager::Awake] could not found 'Master' group in audio mixer!"));
    EXPECT_EQ(bare.masterGroup(), nullptr);
    BasicAudioSO& sound = makeSound({.clips = {makeClip("A")}});
    bare.play(&sound, false);
    EXPECT_EQ(sound.source()->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(&sound.source()->sceneObject(), &object);  // no audio parent: its own object
}

TEST_F(AudioManagerTest, APooledSourceDestroyedWithItsObjectIsNotLentAgain) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("A", 0.05f)}});
    manager->play(&sound, false);
    engine::AudioSource* first = sound.source();
    // Five frames are about 0.083 s, longer than the 0.05 s clip, so the source is back in the
    // pool before its object is destroyed.
    step(5);
    ASSERT_EQ(manager->availableSourceCount(), 1u);
    // The object goes while the pool still counts its source as available. The next play has to
    // notice this and provide a live source instead of the destroyed one.
    engine::Object::destroy(&first->sceneObject());
    step();
    manager->play(&sound, false);
    ASSERT_NE(sound.source(), nullptr);
    EXPECT_TRUE(sound.source()->isPlaying());
}

TEST_F(AudioManagerTest, AnElementPrintsItsAssetAndClip) {
    BasicAudioSO& sound = makeSound({.clips = {makeClip("Boom")}});
    // The printed text joins two different names: the asset's, set here, and the clip's.
    sound.setName("Explosion");
    manager->play(&sound, false);
    EXPECT_EQ(manager->playingAudioElements().front().toString(), "AudioSO: 'Explosion', AudioSource: 'Boom'");
}

}  // namespace
