// The match's events heard and felt: stingers, deaths, win and loss with the game's own sounds,
// the saved switches and the title screen's switches.

#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioManager.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/platform/GamepadRumble.h"
#include "engine/platform/SimulatedAndroidDevice.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "game/feedback/GameFeedback.h"
#include "game/feedback/SettingsSwitches.h"
#include "game/shared/Events.h"
#include "tests/support/EngineFixture.h"

namespace {

// Takes the pad's rumble calls and drops them, so the vibration checks rest on what the simulated
// device recorded.
class NoRumble final : public engine::RumbleOutput {
public:
    void rumble(float, float, uint32_t) override {}
};

class GameFeedbackTest : public testing_support::EngineFixture {
protected:
    // The device and the rumble output go in before the feedback component is made, so whatever it
    // asks of the platform from its first moment lands on the test doubles.
    void SetUp() override {
        EngineFixture::SetUp();
        device = std::make_shared<engine::SimulatedAndroidDevice>(30);
        engine::AndroidBridge::install(device);
        engine::GamepadRumble::setOutput(std::make_shared<NoRumble>());
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        feedback = &makeObject("Feedback").addComponent<game::GameFeedback>();
        // By the end of this frame the music has started. That is why the expected lists begin
        // with "Music" unless a test clears the backend's events first.
        step();
    }
    void TearDown() override {
        // The bridge and the rumble output are static settings that outlive the fixture. Left in
        // place, they would carry this test's device into the next one.
        engine::AndroidBridge::install(nullptr);
        engine::GamepadRumble::setOutput(nullptr);
        EngineFixture::TearDown();
        // The sound documents hold their clips: both go together.
        engine::AssetDatabase::unloadAll();
        engine::AudioClips::unloadAll();
    }
    // T is named at each call because a bare nullptr would deduce std::nullptr_t instead of the
    // pointer type the event carries. The tests read the results straight after a send, without a
    // step, so they count on the sounds starting within the dispatch.
    template <class T>
    void send(const char* name, T data) {
        Vexlo::Event<T> e(name, data);
        dispatcher->dispatch<T>(dispatcher, e, false);
    }
    // Lists the clips by name in the order they started. The event log is not cleared here, so a
    // second call returns the earlier names again and each expectation has to repeat them.
    std::vector<std::string> started() {
        std::vector<std::string> names;
        for (const auto& e : engine::AudioSystem::current().virtualBackend()->events())
            if (e.kind == engine::AudioEvent::Kind::Start && e.clip) names.push_back(e.clip->name());
        return names;
    }
    // Looks through the calls recorded since the last clearCalls(). It tells that a method was
    // called at least once, not how often or with which arguments.
    bool vibrated(const std::string& method) const {
        for (const auto& call : device->calls())
            if (call.member == method) return true;
        return false;
    }

    // Shared with the bridge; the fixture keeps its own handle to read and clear the recorded
    // calls.
    std::shared_ptr<engine::SimulatedAndroidDevice> device;
    Vexlo::Dispatcher* dispatcher = nullptr;
    // Borrowed from the scene object that owns the component. It dangles once a test destroys that
    // object.
    game::GameFeedback* feedback = nullptr;
};

TEST_F(GameFeedbackTest, TheGamesSoundsLoadAndTheMusicStarts) {
    // SetUp has already run the first frame, so an error logged while the sounds load fails here
    // even if the music itself plays.
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
    ASSERT_NE(feedback->musicSource(), nullptr);
    EXPECT_TRUE(feedback->musicSource()->isPlaying());
    EXPECT_EQ(started(), std::vector<std::string>{"Music"});
    float master = 0.0f;
    // The result is asserted first, so that a missing parameter is reported as such and not as a
    // wrong volume of 0.
    ASSERT_TRUE(feedback->mixer().getFloat("MasterVolume", master));
    EXPECT_EQ(master, 10.0f);
}

TEST_F(GameFeedbackTest, DayNightDeathsAndResultsPlayTheirSoundsAndVibrations) {
    // One event carries both stingers: false gives the day's, true the night's.
    send<bool>(Events::CAN_FIGHT, false);
    send<bool>(Events::CAN_FIGHT, true);
    // The killed object is null on purpose: the death sound has to start without a victim to look
    // at.
    send<engine::SceneObject*>(Events::ENEMY_KILLED, nullptr);
    send<engine::Object*>(Events::LEVEL_COMPLETED, nullptr);
    send<engine::Object*>(Events::LEVEL_COMPLETED, nullptr);  // the win is played once
    EXPECT_EQ(started(), (std::vector<std::string>{"Music", "DayStinger", "NightStinger", "Death", "Win"}));
    EXPECT_TRUE(vibrated("createPredefined"));
    EXPECT_TRUE(vibrated("createWaveform"));
}

TEST_F(GameFeedbackTest, TheMatchAndMenusCallTheirEffectsByName) {
    // The calls are static and carry no component, so they have to reach the one SetUp made. Nine
    // calls give seven effects after the music, because the two casts outside the gun list add
    // nothing.
    game::GameFeedback::gunFired(GunType::shotgun);
    game::GameFeedback::gunFired(GunType::louncher);
    game::GameFeedback::gunFired(static_cast<GunType>(7));   // not a gun: nothing
    game::GameFeedback::gunFired(static_cast<GunType>(-1));  // nor this
    game::GameFeedback::characterHit(true);
    game::GameFeedback::pickedUp();
    game::GameFeedback::boosted();
    game::GameFeedback::buttonClicked();
    game::GameFeedback::grenadeExploded();
    EXPECT_EQ(started(), (std::vector<std::string>{"Music", "ShotShotgun", "ShotGrenadeLauncher", "Hit", "PickUp",
                                                   "Boost", "ButtonClick", "GrenadeBlast"}));
}

TEST_F(GameFeedbackTest, TheWinOverShotsAndMusicStaysUnderFullScale) {
    // The master is raised by 10 dB: the win jingle, a grenade and a volley over the music
    // summed past full scale before the master was limited.
    engine::VirtualAudioBackend& output = *engine::AudioSystem::current().virtualBackend();
    output.startCapture();
    // 150 frames of 1/60 s are 2.5 s, and the effects start there. The 90 frames after them reach
    // 4.0 s, which is how the windows for rms and peak are chosen.
    step(150, 1.0f / 60.0f);  // the music's fade-in
    send<engine::Object*>(Events::LEVEL_COMPLETED, nullptr);
    game::GameFeedback::grenadeExploded();
    for (GunType gun : {GunType::shotgun, GunType::pistol, GunType::ar}) game::GameFeedback::gunFired(gun);
    step(90, 1.0f / 60.0f);
    // The last second before the effects. The first 1.5 s are left out because the music is still
    // fading in and would lower the level the effects are compared with.
    const float musicAlone = output.rms(1.5, 2.5);
    // Guards the division and the logarithm below: silence here would make the ratio meaningless.
    ASSERT_GT(musicAlone, 0.0f);
    // The factor leaves one part in a million for float rounding at the ceiling. The loudness
    // check after it asks for more than 7 dB, an rms of about 2.24 times the music's.
    EXPECT_LE(output.peak(2.5, 4.0), engine::MasterLimiter::ceiling() * 1.000001f);
    // Still loud: the effects stand well above the music.
    EXPECT_GT(20.0f * std::log10(output.rms(2.5, 3.3) / musicAlone), 7.0f);
}

TEST_F(GameFeedbackTest, SavedSwitchesSilenceSoundAndVibration) {
    // The two arguments point opposite ways, as in the saved record: the first is true for sound
    // on, the second is true for vibration off. So (false, true) silences both and (true, false)
    // allows both.
    feedback->applySavedSwitches(false, true);
    // The music is paused and not stopped, so switching it on again resumes it, and no second
    // "Music" start shows up in the last list.
    EXPECT_TRUE(feedback->musicSource()->isPaused());
    // Forgets the calls made so far, so that the check for none covers just the failed level.
    device->clearCalls();
    send<engine::Object*>(Events::LEVEL_FAILED, nullptr);
    EXPECT_EQ(started(), std::vector<std::string>{"Music"});
    EXPECT_TRUE(device->calls().empty());
    feedback->applySavedSwitches(true, false);
    EXPECT_TRUE(feedback->musicSource()->isPlaying());
    send<engine::Object*>(Events::LEVEL_FAILED, nullptr);
    // A failed level starts two sounds, the death and then the loss. One pair is listed after two
    // failures: the silenced one is neither played nor made up for later.
    EXPECT_EQ(started(), (std::vector<std::string>{"Music", "Death", "Loss"}));
    EXPECT_TRUE(vibrated("createWaveform"));
}

TEST_F(GameFeedbackTest, TheSavedRecordsSwitchesApplyBeforeTheFirstFrame) {
    DataSO record;
    record.sound = false;
    record.disableHaptic = true;
    // Removed at once and not at the end of the frame, so that no second feedback component
    // answers the events below. The fixture's pointer must not be used after this.
    engine::Object::destroyImmediate(&feedback->sceneObject());  // with its audio manager
    // Drops the first component's music start, so an empty list below speaks for the new component
    // alone.
    engine::AudioSystem::current().virtualBackend()->clearEvents();
    auto& quiet = makeObject("Quiet").addComponent<game::GameFeedback>();
    // Handed over after the component is added but before its first frame. With the sound off in
    // the record, the music must not even produce a start event.
    quiet.setSavedRecord(&record);
    step();
    EXPECT_FALSE(quiet.musicSource()->isPlaying());
    device->clearCalls();
    send<bool>(Events::CAN_FIGHT, true);
    game::GameFeedback::characterHit(true);
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(device->calls().empty());
}

}  // namespace

namespace {

// The title screen's switches over the same sound and vibration.
class SettingsSwitchesTest : public GameFeedbackTest {
protected:
    // Builds on the parent's scene, so the dispatcher and the feedback component exist before the
    // switches wake.
    void SetUp() override {
        GameFeedbackTest::SetUp();
        // The record's two fields have opposite senses: sound is true when on, disableHaptic is
        // true when off. These values mean both switches on.
        record.sound = true;
        record.disableHaptic = false;
        auto& owner = makeObject("Switches");
        sound = &makeToggle("Sound", owner);
        vibration = &makeToggle("Vibration", owner);
        owner.setActive(false);  // fields first, then awake and enable, as a document does
        switches = &owner.addComponent<game::SettingsSwitches>();
        // The component works on the fixture's own record, so tests can read what a flip wrote and
        // change it behind the switches' back.
        switches->_record = &record;
        switches->_soundToggle = sound;
        switches->_vibrationToggle = vibration;
        owner.setActive(true);
        step();
    }
    // The image sits on the same object as the toggle, because alpha() looks for it there.
    engine::Toggle& makeToggle(const std::string& name, engine::SceneObject& parent) {
        auto& object = engine::SceneObject::create(name, &parent.transform());
        object.addComponent<engine::Image>();
        return object.addComponent<engine::Toggle>();
    }
    static float alpha(const engine::Toggle& toggle) { return toggle.sceneObject().getComponent<engine::Image>()->color.a; }

    DataSO record;
    engine::Toggle* sound = nullptr;
    engine::Toggle* vibration = nullptr;
    game::SettingsSwitches* switches = nullptr;
};

TEST_F(SettingsSwitchesTest, FlippingASwitchWritesTheRecordAndAppliesItAtOnce) {
    // Neither toggle was set by the test: both states come from the record, the vibration's by
    // inverting disableHaptic.
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(vibration->isOn());
    EXPECT_FLOAT_EQ(alpha(*sound), 1.0f);

    // Setting the toggle runs the whole chain at once. The record, the music and the image are
    // checked without a frame in between.
    sound->setIsOn(false);
    EXPECT_FALSE(record.sound);
    EXPECT_TRUE(feedback->musicSource()->isPaused());
    EXPECT_FLOAT_EQ(alpha(*sound), game::SettingsSwitches::kOffAlpha);

    vibration->setIsOn(false);
    EXPECT_TRUE(record.disableHaptic);
    EXPECT_FALSE(record.sound) << "one switch leaves the other alone";
    // Forgets the calls made while flipping, so the check covers just the hit that follows.
    device->clearCalls();
    game::GameFeedback::characterHit(true);
    EXPECT_TRUE(device->calls().empty());

    vibration->setIsOn(true);
    sound->setIsOn(true);
    EXPECT_FALSE(record.disableHaptic);
    EXPECT_TRUE(feedback->musicSource()->isPlaying());
    game::GameFeedback::characterHit(true);
    EXPECT_FALSE(device->calls().empty());
}

TEST_F(SettingsSwitchesTest, TheSwitchesShowTheSavedRecordAndHideWhileTheMatchRuns) {
    // Changed directly, without the toggles. They show it once the next LEVEL_LOADED makes them
    // read the record again.
    record.sound = false;
    record.disableHaptic = true;
    send<engine::Object*>(Events::LEVEL_LOADED, nullptr);
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(vibration->isOn());
    EXPECT_FLOAT_EQ(alpha(*vibration), game::SettingsSwitches::kOffAlpha);

    send<engine::Object*>(Events::GAME_STARTED, nullptr);
    // The toggle's own flag is checked, so the switches must be hidden one by one; hiding their
    // parent would leave activeSelf true.
    EXPECT_FALSE(sound->sceneObject().activeSelf());
    EXPECT_FALSE(vibration->sceneObject().activeSelf());
    send<engine::Object*>(Events::LEVEL_LOADED, nullptr);
    EXPECT_TRUE(sound->sceneObject().activeSelf());
    EXPECT_TRUE(vibration->sceneObject().activeSelf());
}

}  // namespace
