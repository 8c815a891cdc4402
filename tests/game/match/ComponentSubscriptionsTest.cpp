// Every component that listens to events registers its handlers while enabled and leaves none
// behind when it is disabled or destroyed; enabling it again registers each handler once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/TransitionAgent.h"
#include "audio/AudioManager.h"
#include "camera/CameraManager.h"
#include "camera/MakeCharacterVisible.h"
#include "core/Dispatcher.h"
#include "core/EventNames.h"
#include "core/VexloConstants.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/MatchReport.h"
#include "game/bots/EnemyController.h"
#include "game/bots/EnemySpawner.h"
#include "game/daynight/NightController.h"
#include "game/daynight/StateController.h"
#include "game/feedback/GameFeedback.h"
#include "game/feedback/MatchEffects.h"
#include "game/feedback/MenuButtonHooks.h"
#include "game/feedback/SettingsSwitches.h"
#include "game/look/HitFlash.h"
#include "game/look/HitShake.h"
#include "game/look/LightingLook.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/player/PlayerController.h"
#include "game/shared/Events.h"
#include "game/startup/ScreenAnnouncer.h"
#include "scheduling/TimeBasedActionManager.h"
#include "tests/support/EngineFixture.h"
#include "ui/game/ResultCard.h"
#include "ui/game/UIGameMenuCanvas.h"
#include "ui/joystick/JoystickGameStartReset.h"
#include "ui/menu/BaseUIManager.h"

namespace {

using FW = Vexlo::VexloConstants::Events;

// One row of the table that drives the first test: a label, a way to attach the component, and the
// names to look up in the dispatcher afterwards.
struct Listener {
    const char* type;
    // Returns the component under test as its base type, so the test can switch it on and off
    // without knowing the class. The scene object keeps ownership.
    std::function<engine::Component&(engine::SceneObject&)> add;
    // A name left out here goes unchecked, so a component that gains a subscription needs its row
    // extended too.
    std::vector<std::string> events;  // every event name the component listens to
};

// Builds the usual factory for a row. Components that bring listening helpers along need a lambda
// of their own, as GameFeedback does.
template <class T>
std::function<engine::Component&(engine::SceneObject&)> adds() {
    return [](engine::SceneObject& object) -> engine::Component& { return object.addComponent<T>(); };
}

// Built on the first call and shared afterwards. Rows draw on three sets of constants, Events,
// Vexlo::Events and FW, which are all compared as plain strings.
const std::vector<Listener>& listeners() {
    static const std::vector<Listener> table = {
        {"NightController", adds<NightController>(),
         {Events::GAME_STARTED, Events::ENEMY_KILLED, Events::LEVEL_FAILED, Events::LEVEL_COMPLETED,
          Events::LEVEL_LOADED}},
        {"StateController", adds<StateController>(),
         {Events::GAME_STARTED, Events::LEVEL_FAILED, Events::LEVEL_COMPLETED, Events::LEVEL_LOADED}},
        {"EnemyController", adds<EnemyController>(),
         {Events::GAME_STARTED, Events::LEVEL_FAILED, Events::LEVEL_COMPLETED, Events::GO_AROUND_PLAYER,
          Events::CAN_FIGHT}},
        {"EnemySpawner", adds<EnemySpawner>(), {Events::SPAWN_ENEMY}},
        {"CollectableSpawner", adds<CollectableSpawner>(),
         {Events::SPAWN_COLLECTABLES, Events::CLOSE_COLLECTABLES, Events::ENEMY_KILLED}},
        {"PlayerController", adds<PlayerController>(),
         {Events::GAME_STARTED, Events::LEVEL_COMPLETED, Events::CAN_FIGHT, Events::ENEMY_KILLED}},
        {"MatchEffects", adds<game::MatchEffects>(),
         {Events::GUN_FIRED, Events::CHARACTER_HIT, Events::GRENADE_BLAST, Events::PICKED_UP, Events::CAN_FIGHT}},
        {"GameFeedback",
         [](engine::SceneObject& object) -> engine::Component& {
             // Adding this component also puts others on the object or its children, and they are
             // enabled by the time addComponent returns.
             auto& feedback = object.addComponent<game::GameFeedback>();
             // The helpers it adds listen too; they have rows of their own.
             object.getComponent<game::MatchEffects>()->setEnabled(false);
             // Left enabled, the helpers would raise the counts of shared names: CAN_FIGHT is also
             // heard by MatchEffects, and LEVEL_COMPLETED by MenuButtonHooks, giving 2 where the
             // test demands 1.
             object.getComponent<game::MenuButtonHooks>()->setEnabled(false);
             // The audio manager is looked up through the children, unlike the two helpers above.
             // It shares SETTINGS_SOUND_STATE_CHANGED with GameFeedback.
             object.getComponentInChildren<Vexlo::AudioManager>()->setEnabled(false);
             return feedback;
         },
         {Events::CAN_FIGHT, Events::ENEMY_KILLED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED,
          FW::SETTINGS_SOUND_STATE_CHANED}},
        {"MenuButtonHooks", adds<game::MenuButtonHooks>(),
         {Events::LEVEL_LOADED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED}},
        {"SettingsSwitches", adds<game::SettingsSwitches>(), {Events::GAME_STARTED, Events::LEVEL_LOADED}},
        {"HitShake", adds<HitShake>(), {Events::CHARACTER_HIT}},
        {"HitFlash", adds<HitFlash>(), {Events::CHARACTER_HIT}},
        {"LightingLook", adds<LightingLook>(), {Events::CAN_FIGHT}},
        {"ScreenAnnouncer", adds<ScreenAnnouncer>(),
         {Events::LEVEL_LOADED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED}},
        {"AutoplayPilot", adds<autoplay::AutoplayPilot>(),
         {Events::GAME_STARTED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED, Events::LEVEL_LOADED,
          Events::CAN_FIGHT}},
        {"MatchReport", adds<autoplay::MatchReport>(),
         {Events::GAME_STARTED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED}},
        {"UIGameMenuCanvas", adds<UIGameMenuCanvas>(),
         {Events::LEVEL_LOADED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED}},
        {"ResultCard", adds<ResultCard>(), {Events::LEVEL_LOADED, Events::LEVEL_FAILED}},
        {"JoystickGameStartReset", adds<JoystickGameStartReset>(), {Vexlo::Events::GAME_STARTED}},
        {"MakeCharacterVisible", adds<MakeCharacterVisible>(),
         {Vexlo::Events::PLAYER_INITIALIZED, Vexlo::Events::LEVEL_COMPLETED, Vexlo::Events::LEVEL_FAILED}},
        {"CameraManager", adds<CameraManager>(), {Vexlo::Events::PLAYER_INITIALIZED}},
        {"AudioManager", adds<Vexlo::AudioManager>(), {FW::SETTINGS_SOUND_STATE_CHANED}},
        {"TimeBasedActionManager", adds<Vexlo::TimeBasedActionManager>(), {FW::ON_JOB_SCENE_CHANGE}},
    };
    return table;
}

class ComponentSubscriptionsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Created before any listener, since components register as soon as they are added and
        // enabled.
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        // The camera manager collects its cameras under this object when it wakes.
        makeObject("Cameras").setTag("CameraParentTag");
    }

    /// Names the dispatcher holds at all, among `names`.
    [[nodiscard]] std::vector<std::string> known(const std::vector<std::string>& names) const {
        // Asks whether the name exists at all, which is stricter than a count of zero: an empty
        // entry left in the dispatcher would still be reported.
        std::vector<std::string> found;
        for (const std::string& name : names)
            if (dispatcher->hasEventName(name)) found.push_back(name);
        return found;
    }

    /// Names whose entry count is not `expected`.
    [[nodiscard]] std::vector<std::string> notCounted(const std::vector<std::string>& names, size_t expected) const {
        // Collects the offending names instead of returning a bool, so a failed comparison with
        // the empty list prints which events are wrong. Too few and too many handlers both count
        // as wrong.
        std::vector<std::string> wrong;
        for (const std::string& name : names)
            if (dispatcher->listenerCount(name) != expected) wrong.push_back(name);
        return wrong;
    }

    Vexlo::Dispatcher* dispatcher = nullptr;
};

// Takes each row through add, disable, enable twice with a disable between, and destruction,
// checking the dispatcher at every resting point.
TEST_F(ComponentSubscriptionsTest, EachListenerLeavesNoHandlerBehindWhenDisabledOrDestroyed) {
    // All rows share one dispatcher, and many share names such as LEVEL_LOADED. A handler left
    // behind by one row would therefore also spoil the count of a later one.
    for (const Listener& listener : listeners()) {
        // Adds the component's label to failure messages, which would otherwise all point at the
        // same few lines.
        SCOPED_TRACE(listener.type);
        engine::SceneObject& object = makeObject(listener.type);
        engine::Component& component = listener.add(object);
        // No frame is stepped first, so registration has to happen while the component is being
        // added.
        EXPECT_EQ(notCounted(listener.events, 1), std::vector<std::string>{});

        component.setEnabled(false);
        EXPECT_EQ(known(listener.events), std::vector<std::string>{});

        // Going round a second time exposes handlers that pile up: if disabling missed one, or
        // enabling added one twice, the count below would not be 1.
        component.setEnabled(true);
        component.setEnabled(false);
        component.setEnabled(true);
        EXPECT_EQ(notCounted(listener.events, 1), std::vector<std::string>{});

        // The component is still enabled here, so destruction has to remove the handlers by
        // itself. Both references dangle from this point on.
        engine::Object::destroyImmediate(&object);
        EXPECT_EQ(known(listener.events), std::vector<std::string>{});
    }
}

// Proves by behaviour what the table test proves by counting: a disabled controller does not react
// to a level load.
TEST_F(ComponentSubscriptionsTest, NightControllerHearsNothingOnceDisabled) {
    auto& night = makeObject("State").addComponent<NightController>();
    // Has to be set before the first load event, because that event makes the controller store the
    // current number.
    night.totalEnemy = 3;
    auto& sender = makeObject("Sender");
    Vexlo::Event<engine::Object*> loaded(Events::LEVEL_LOADED, nullptr);
    dispatcher->dispatch<engine::Object*>(&sender, loaded, false);  // remembers 3 for later loads

    night.setEnabled(false);
    // Any number other than the remembered 3 would do; it makes a restore visible.
    night.totalEnemy = 7;
    dispatcher->dispatch<engine::Object*>(&sender, loaded, false);
    EXPECT_EQ(night.totalEnemy, 7);  // a listening controller would have put back 3

    // The remembered 3 must outlast the disabled spell, and the 7 set meanwhile must not replace
    // it, so the next load brings the total from 7 back to 3.
    night.setEnabled(true);
    dispatcher->dispatch<engine::Object*>(&sender, loaded, false);
    EXPECT_EQ(night.totalEnemy, 3);
}

// This agent is kept out of the table because it breaks the table's rule on purpose: disabling
// leaves its handler in place, and only quitting removes it.
TEST_F(ComponentSubscriptionsTest, TheTransitionAgentListensFromItsFirstEnableUntilTheApplicationQuits) {
    auto& agent = makeObject("Agent").addComponent<Vexlo::TransitionAgent>();
    const std::string progress = Vexlo::TransitionAgent::kSceneLoadingProgress;
    EXPECT_EQ(dispatcher->listenerCount(progress), 1u);
    agent.setEnabled(false);
    EXPECT_EQ(dispatcher->listenerCount(progress), 1u);
    agent.setEnabled(true);
    // Enabling again must notice the handler that was never removed; registering blindly would
    // make this 2.
    EXPECT_EQ(dispatcher->listenerCount(progress), 1u);

    // Its handler is registered once: one removal at quit leaves nothing.
    agent.onApplicationQuit();
    EXPECT_FALSE(dispatcher->hasEventName(progress));
}

}  // namespace
