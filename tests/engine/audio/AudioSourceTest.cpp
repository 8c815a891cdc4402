// Audio sources play in step with the engine clock: length, pitch, loop, pause and the events
// the virtual output records.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioEvent;

// The tests drive one source with a half-second mono clip and advance the engine clock by hand
// with step, so playback time is exact and needs no sound device. Results are read from the
// source's own state or from the events the virtual output records. The fixture owns the clip and
// hands the source a plain pointer, so the clip must outlive its use by the source; as a member it
// is destroyed only after TearDown has run.
class AudioSourceTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        clip = engine::AudioClip::fromSamples("Beep", audio_testing::sine(440.0f, 0.5f, 8000), 1, 8000);
        source = &makeObject("Speaker").addComponent<engine::AudioSource>();
        source->setClip(clip.get());
    }
    // Dereferences the backend directly, so it needs an audio system that runs on the virtual
    // output.
    engine::VirtualAudioBackend& output() { return *engine::AudioSystem::current().virtualBackend(); }

    std::unique_ptr<engine::AudioClip> clip;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, APlayedClipRunsForItsLengthTimesItsPitch) {
    struct Case {
        float pitch;
        bool loop;
        int framesPlaying;  // of 0.1 s frames
    };
    // Frames are 0.5 s / pitch / 0.1 s, rounded up: pitch 2 needs 2.5 frames and so gets 3, pitch
    // 0.5 needs 10. The looping case never ends by itself and runs into the loop's limit of 40.
    for (const Case c : {Case{1.0f, false, 5}, Case{2.0f, false, 3}, Case{0.5f, false, 10}, Case{1.0f, true, 40}}) {
        source->setPitch(c.pitch);
        source->setLoop(c.loop);
        source->play();
        int frames = 0;
        while (source->isPlaying() && frames < 40) {
            step(1, 0.1f);
            ++frames;
        }
        // A clip ends in the frame its time runs out: 0.5 s at pitch 2 is over after 3 frames.
        EXPECT_EQ(frames, c.framesPlaying) << "pitch " << c.pitch << " loop " << c.loop;
        // Ends the looping case, which is still playing, and leaves the source stopped before the
        // next pitch is set.
        source->stop();
    }
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndStopRewinds) {
    source->play();
    step(2, 0.1f);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // One second passes while paused, longer than the whole clip, so a position that kept running
    // could not still read 0.2.
    step(10, 0.1f);
    EXPECT_NEAR(source->time(), 0.2f, 1e-5f);
    source->unPause();
    step(2, 0.1f);
    EXPECT_NEAR(source->time(), 0.4f, 1e-5f);
    source->stop();
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
    source->setClip(nullptr);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    // With the clip back in place, being disabled is the only thing left that can keep the source
    // from playing.
    source->setClip(clip.get());
    source->setEnabled(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->setEnabled(false);  // disabling stops
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheOutputRecordsWhichClipStartsWhenAndHow) {
    engine::AudioMixer mixer;
    engine::AudioMixerGroup& effects = mixer.addGroup("Effects");
    effects.setVolumeDb(-6.0f);
    source->setOutputAudioMixerGroup(&effects);
    source->setVolume(0.5f);
    source->setPitch(1.25f);
    step(3, 0.1f);
    source->play();
    // At pitch 1.25 the clip lasts 0.4 s, so after 0.1 s it is still running and the Stop event
    // comes from the call to stop.
    step(1, 0.1f);
    source->stop();
    const auto& events = output().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::Start);
    EXPECT_EQ(events[0].clip.get(), clip.get());
    EXPECT_NEAR(events[0].time, 0.3, 1e-4);
    // The source's volume times the group's: -6 dB is 10^(-6/20), about 0.501, which gives a gain
    // near 0.251.
    EXPECT_NEAR(events[0].gain, 0.5f * 0.50119f, 1e-4f);
    EXPECT_FLOAT_EQ(events[0].pitch, 1.25f);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::Stop);
    EXPECT_NEAR(events[1].time, 0.4, 1e-4);
}

// The game runs on this output for hours when it is headless or has no sound device: its record
// must not grow with every sound played.
TEST_F(AudioSourceTest, TheOutputKeepsOnlyItsLatestEventsOverALongRun) {
    // Each play and stop adds a Start and a Stop event, so the loop produces six times the
    // capacity.
    constexpr int kPlays = 3 * static_cast<int>(engine::VirtualAudioBackend::kEventLogCapacity);
    for (int i = 0; i < kPlays; ++i) {
        // Only the last play has pitch 2, which marks it so the checks can tell the newest events
        // from older ones.
        source->setPitch(i == kPlays - 1 ? 2.0f : 1.0f);
        source->play();
        source->stop();
    }
    const auto& events = output().events();
    EXPECT_LE(events.size(), engine::VirtualAudioBackend::kEventLogCapacity);
    ASSERT_GE(events.size(), 2u);
    // The last play and its stop are the record's end.
    EXPECT_EQ(events[events.size() - 2].kind, AudioEvent::Kind::Start);
    EXPECT_FLOAT_EQ(events[events.size() - 2].pitch, 2.0f);
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::Stop);
}

TEST_F(AudioSourceTest, MixerGroupsMultiplyDownTheTreeAndExposedParametersDriveThem) {
    engine::AudioMixer mixer;
    engine::AudioMixerGroup& music = mixer.addGroup("Music");
    mixer.exposeVolume("MasterVolume", mixer.masterGroup());
    EXPECT_TRUE(mixer.setFloat("MasterVolume", 20.0f));
    music.setVolumeDb(-20.0f);
    source->setOutputAudioMixerGroup(&music);
    // +20 dB on the master is a factor of 10 and -20 dB on the group 0.1, so the gain multiplies
    // out to 1.
    EXPECT_NEAR(source->effectiveGain(), 1.0f, 1e-5f);
    float read = 0.0f;
    EXPECT_TRUE(mixer.getFloat("MasterVolume", read));
    EXPECT_EQ(read, 20.0f);
    EXPECT_FALSE(mixer.setFloat("Nope", 1.0f));
    EXPECT_FALSE(mixer.getFloat("Nope", read));
    // A failed lookup leaves the caller's variable as it was.
    EXPECT_EQ(read, 20.0f);
    music.setVolumeDb(-80.0f);
    // Exactly zero: by the formula -80 dB would be 0.0001, or 0.001 after the master's factor of
    // 10, so this level counts as silence.
    EXPECT_EQ(source->effectiveGain(), 0.0f);

    const auto found = mixer.findMatchingGroups("Master");
    ASSERT_EQ(found.size(), 2u);  // "Master" and "Master/Music"
    // The match covers the group's path, so the child is found through its parent's name, and the
    // master comes first.
    EXPECT_EQ(found.front(), &mixer.masterGroup());
}

}  // namespace
