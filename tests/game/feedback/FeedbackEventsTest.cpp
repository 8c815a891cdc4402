// The match's feedback events heard and felt at the end of their frame: shots by gun, hits (the
// player's also vibrate), grenade blasts, the player's pick-ups and night boosts; and the menu
// buttons' clicks.

#include <gtest/gtest.h>

#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/platform/GamepadRumble.h"
#include "engine/platform/SimulatedAndroidDevice.h"
#include "engine/ui/Controls.h"
#include "game/feedback/GameFeedback.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "game/weapons/GunType.h"
#include "tests/support/EngineFixture.h"

namespace {

// Discards gamepad rumble, so the tests judge vibration only by the calls recorded on the
// simulated device.
class NoRumble final : public engine::RumbleOutput {
public:
    void rumble(float, float, uint32_t) override {}
};

/// The predefined effect id of a heavy click on the simulated device.
constexpr int32_t kHeavyClick = 5;

// Sends feedback events through a dispatcher to a GameFeedback component and reads the results
// from two logs: the virtual audio backend's events for sounds and the simulated device's calls
// for vibration. Sounds are drained from their log when read, while device calls pile up until the
// test ends.
class FeedbackEventsTest : public testing_support::EngineFixture {
protected:
    // The base set-up comes first because makeObject needs its world. The step lets the new
    // components start, and both logs are cleared after it so that nothing from start-up counts as
    // a test's result.
    void SetUp() override {
        EngineFixture::SetUp();
        device = std::make_shared<engine::SimulatedAndroidDevice>(30);
        engine::AndroidBridge::install(device);
        engine::GamepadRumble::setOutput(std::make_shared<NoRumble>());
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        makeObject("Feedback").addComponent<game::GameFeedback>();
        player = &makeObject("Player");
        bot = &makeObject("Bot");
        step();
        engine::AudioSystem::current().virtualBackend()->clearEvents();
        device->clearCalls();
    }
    // The bridge and the rumble output are set for the whole process, so they are reset here to
    // keep this fixture's device out of later tests. The assets are unloaded only after the base
    // tear-down.
    void TearDown() override {
        engine::AndroidBridge::install(nullptr);
        engine::GamepadRumble::setOutput(nullptr);
        EngineFixture::TearDown();
        // The sound documents hold their clips: both go together.
        engine::AssetDatabase::unloadAll();
        engine::AudioClips::unloadAll();
    }
    template <class T>
    void send(const char* name, T data) {
        // `T` has to be the payload type the listeners of `name` expect, which is why callers
        // spell it out instead of leaving it to deduction.
        Vexlo::Event<T> e(name, data);
        dispatcher->dispatch<T>(dispatcher, e, false);
    }
    /// The sounds started by the end of the current frame.
    std::vector<std::string> heard() {
        // Queued effects play at the frame's end, so one step is needed before reading. Use
        // started() alone for sounds that play at once or to look before the frame ends.
        step();
        return started();
    }
    // Returns the names in the order the sounds started and empties the log, so each start is
    // reported by one call only. Tests also call it just to throw away sounds they don't care
    // about.
    std::vector<std::string> started() {
        std::vector<std::string> names;
        for (const auto& e : engine::AudioSystem::current().virtualBackend()->events())
            if (e.kind == engine::AudioEvent::Kind::Start && e.clip) names.push_back(e.clip->name());
        // Without this, the next call would report the same sounds again.
        engine::AudioSystem::current().virtualBackend()->clearEvents();
        return names;
    }
    // Looks through every call since SetUp and clears nothing. Once a heavy click has been
    // recorded this stays true for the rest of the test, so an expectation of false has to come
    // before the hit that vibrates.
    bool vibratedHeavily() const {
        for (const auto& call : device->calls())
            if (call.member == "createPredefined" && std::get<int32_t>(call.args.at(0)) == kHeavyClick) return true;
        return false;
    }
    // Each call makes a new item, so two pick-ups in one frame are never the same object reported
    // twice.
    void pickUp(engine::SceneObject* collector, bool byPlayer, bool powerUp) {
        engine::SceneObject& item = makeObject("Item");
        send<EventData::PickedUp>(Events::PICKED_UP, {&item, collector, byPlayer, powerUp});
    }

    std::shared_ptr<engine::SimulatedAndroidDevice> device;
    Vexlo::Dispatcher* dispatcher = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* bot = nullptr;
};

TEST_F(FeedbackEventsTest, EachShotPlaysItsGunsSound) {
    const std::pair<GunType, const char*> cases[] = {{GunType::shotgun, "ShotShotgun"},
                                                     {GunType::pistol, "ShotPistol"},
                                                     {GunType::ar, "ShotRifle"},
                                                     {GunType::louncher, "ShotGrenadeLauncher"}};
    for (const auto& [gun, sound] : cases) {
        send<EventData::GunFired>(Events::GUN_FIRED, {gun, bot});
        // The whole list is compared, so a second sound in the same frame would fail the case too.
        EXPECT_EQ(heard(), std::vector<std::string>{sound});
    }
    step(5);
    EXPECT_TRUE(started().empty());  // nothing sent: nothing heard
}

// The sounds' random pitch and volume come from the match's random source: they wait for the
// frame's end instead of drawing in the middle of the match's update.
TEST_F(FeedbackEventsTest, EffectsWaitForTheFramesEndAndComeInAFixedOrder) {
    // Seeding twice reveals the first value of the sequence without using it up. If an effect drew
    // from the source before the frame's end, the later call to value() would return the second
    // number instead.
    engine::Random::seed(3);
    const float untouched = engine::Random::value();
    engine::Random::seed(3);
    send<EventData::GunFired>(Events::GUN_FIRED, {GunType::pistol, bot});
    send<EventData::PickedUp>(Events::PICKED_UP, {bot, player, true, false});
    send<EventData::GrenadeBlast>(Events::GRENADE_BLAST, engine::Vector3(0, 0, 0));
    send<EventData::CharacterHit>(Events::CHARACTER_HIT, {bot, false});
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(engine::Random::value(), untouched);  // no draw yet
    // The events were sent as shot, pick-up, blast, hit and are heard in the reverse order, so the
    // order of sounds doesn't follow the order of sending.
    EXPECT_EQ(heard(), (std::vector<std::string>{"Hit", "GrenadeBlast", "PickUp", "ShotPistol"}));
    step(3);
    EXPECT_TRUE(started().empty());  // played once
}

TEST_F(FeedbackEventsTest, AFramesShotgunBlastsAndHitsOnOneCharacterSoundOnce) {
    send<EventData::GunFired>(Events::GUN_FIRED, {GunType::shotgun, bot});
    send<EventData::GunFired>(Events::GUN_FIRED, {GunType::shotgun, player});
    send<EventData::GunFired>(Events::GUN_FIRED, {GunType::pistol, bot});
    send<EventData::GunFired>(Events::GUN_FIRED, {GunType::pistol, player});
    // Two shotgun blasts from different shooters merge into one sound, but the two pistol shots
    // don't.
    EXPECT_EQ(heard(), (std::vector<std::string>{"ShotShotgun", "ShotPistol", "ShotPistol"}));
    // Three pellets on the bot give one hit and the player's hit gives another: four events, two
    // sounds. Merging is by character, not by frame alone.
    for (int pellet = 0; pellet < 3; ++pellet) send<EventData::CharacterHit>(Events::CHARACTER_HIT, {bot, false});
    send<EventData::CharacterHit>(Events::CHARACTER_HIT, {player, true});
    EXPECT_EQ(heard(), (std::vector<std::string>{"Hit", "Hit"}));
    // The next frame starts afresh.
    send<EventData::GunFired>(Events::GUN_FIRED, {GunType::shotgun, bot});
    send<EventData::CharacterHit>(Events::CHARACTER_HIT, {bot, false});
    EXPECT_EQ(heard(), (std::vector<std::string>{"Hit", "ShotShotgun"}));
}

TEST_F(FeedbackEventsTest, AHitIsHeardAndOnlyThePlayersVibratesHard) {
    send<EventData::CharacterHit>(Events::CHARACTER_HIT, {bot, false});
    EXPECT_EQ(heard(), std::vector<std::string>{"Hit"});
    // Checked before the player is hit, because the device's calls are not cleared between the two
    // halves.
    EXPECT_FALSE(vibratedHeavily());
    send<EventData::CharacterHit>(Events::CHARACTER_HIT, {player, true});
    EXPECT_EQ(heard(), std::vector<std::string>{"Hit"});
    EXPECT_TRUE(vibratedHeavily());
}

TEST_F(FeedbackEventsTest, EachGrenadeBlastIsHeard) {
    send<EventData::GrenadeBlast>(Events::GRENADE_BLAST, engine::Vector3(1, 0, 2));
    send<EventData::GrenadeBlast>(Events::GRENADE_BLAST, engine::Vector3(5, 0, 2));
    // Blasts are not merged as shotgun shots are: two in one frame give two sounds.
    EXPECT_EQ(heard(), (std::vector<std::string>{"GrenadeBlast", "GrenadeBlast"}));
}

TEST_F(FeedbackEventsTest, OnlyThePlayersPickUpsAreHeardAndANightPowerUpIsABoost) {
    // A bot's pick-ups stay silent whether the item is a power-up or not, so both kinds are sent
    // in the same frame.
    pickUp(bot, false, false);
    pickUp(bot, false, true);
    EXPECT_TRUE(heard().empty());
    pickUp(player, true, false);
    EXPECT_EQ(heard(), std::vector<std::string>{"PickUp"});
    pickUp(player, true, true);  // by day a power-up is an ordinary pick-up
    EXPECT_EQ(heard(), std::vector<std::string>{"PickUp"});
    // CAN_FIGHT true marks the night. Its stinger is already in the log without a step, unlike the
    // queued effects, so it is discarded before the pick-ups are sent.
    send<bool>(Events::CAN_FIGHT, true);
    (void)started();  // the night's stinger
    pickUp(player, true, true);
    pickUp(player, true, false);
    // Night alone doesn't make a boost: the ordinary item collected in the same frame keeps its
    // usual sound.
    EXPECT_EQ(heard(), (std::vector<std::string>{"Boost", "PickUp"}));
    send<bool>(Events::CAN_FIGHT, false);
    (void)started();
    // The same power-up event that gave a boost at night is ordinary again once CAN_FIGHT false
    // has brought the day back.
    pickUp(player, true, true);
    EXPECT_EQ(heard(), std::vector<std::string>{"PickUp"});
}

TEST_F(FeedbackEventsTest, MenuButtonsClick) {
    auto& button = makeObject("Retry").addComponent<engine::Button>();
    send<engine::Object*>(Events::LEVEL_FAILED, nullptr);
    step();
    (void)started();
    // The click is read without a step, so it has to sound during the invoke itself and not at the
    // frame's end.
    button.onClick.invoke();
    EXPECT_EQ(started(), std::vector<std::string>{"ButtonClick"});
    send<engine::Object*>(Events::LEVEL_LOADED, nullptr);
    step();
    button.onClick.invoke();
    // A second hook added at the level load would give two clicks here. The log was not emptied
    // after the load, so the count also shows that the load made no sound of its own.
    EXPECT_EQ(started().size(), 1u);  // hooked once
    // A button made during a level is found without a level change.
    auto& later = makeObject("Later").addComponent<engine::Button>();
    // This step gives the feedback component a frame in which to find the new button before it is
    // clicked.
    step();
    later.onClick.invoke();
    EXPECT_EQ(started(), std::vector<std::string>{"ButtonClick"});
}

}  // namespace
