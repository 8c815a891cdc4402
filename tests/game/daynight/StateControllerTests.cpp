/*
 * Drives the day and night cycle through the game's own events and checks what it shows, what it
 * sends and when it stops. A match start opens a day, the phases then alternate on their timers,
 * and a match end or a level load halts them until the next start. Timing is counted in frames of
 * kDt, so the expected fills and switches are exact, and the recorder's event list proves both the
 * order of events and their absence.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/PostProcessVolume.h"
#include "engine/scene/World.h"
#include "game/look/WeatherController.h"
#include "game/shared/Events.h"
#include "tests/game/daynight/DayNightFixture.h"

using namespace engine;
using namespace daynight_test;

namespace {

class StateControllerTest : public DayNightFixture {};

TEST_F(StateControllerTest, MatchStartOpensADayWithTheFullCount) {
    buildState({.totalEnemy = 9});
    addBots(9);
    addPlayer();
    startMatch();

    EXPECT_TRUE(state->isDay);
    EXPECT_EQ(state->maxEnemy, 10);
    EXPECT_EQ(playerCount->text, "Players\n10/10");
    EXPECT_TRUE(playerCount->sceneObject().activeSelf());
    // SPAWN_COLLECTABLES comes before CAN_FIGHT false.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"GAME_STARTED", "SPAWN_COLLECTABLES", "CAN_FIGHT false"}));
    EXPECT_TRUE(state->phaseRunning());

    // The day element starts small at once, waits a second, then grows back over half a second.
    EXPECT_TRUE(dayUI->activeSelf());
    EXPECT_EQ(dayUI->transform().localScale(), Vector3(0.25f));
    // Four frames make up the one-second wait. The three after them (0.75 s) are enough for the
    // half-second growth to finish.
    step(4, kDt);
    EXPECT_EQ(dayUI->transform().localScale(), Vector3(0.25f));
    step(3, kDt);
    EXPECT_NEAR(dayUI->transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(StateControllerTest, TheFullCountShowsFromTheFirstFrameBeforeTheStart) {
    buildState({.totalEnemy = 9});
    step();
    EXPECT_EQ(playerCount->text, "Players\n10/10");
    EXPECT_TRUE(playerCount->sceneObject().activeSelf());
    EXPECT_FALSE(state->phaseRunning());
}

TEST_F(StateControllerTest, APhaseLastsItsDurationPlusTwoFramesAndTheFillRises) {
    buildState({.dayDuration = 1.0f, .nightDuration = 1.0f});
    addBots(9);
    addPlayer();
    // From here the day takes six frames: 1 s is four frames of 0.25 s, one of them already spent
    // by the start itself, and two more pass before night opens.
    startMatch();
    // The first step ran at once: a quarter of the day is gone.
    EXPECT_FLOAT_EQ(dayTimer->fillAmount(), 0.25f);
    step(2, kDt);
    EXPECT_FLOAT_EQ(dayTimer->fillAmount(), 0.75f);
    step(2, kDt);  // time has gone below zero; still day
    EXPECT_TRUE(state->isDay);
    EXPECT_TRUE(dayUI->activeSelf());
    step(1, kDt);  // time is up: the element hides, the fill empties, night waits a frame
    EXPECT_FALSE(dayUI->activeSelf());
    EXPECT_EQ(dayTimer->fillAmount(), 0.0f);
    EXPECT_TRUE(state->isDay);
    EXPECT_EQ(recorder->count("CAN_FIGHT true"), 0u);
    step(1, kDt);
    EXPECT_FALSE(state->isDay);
    EXPECT_TRUE(nightUI->activeSelf());
    EXPECT_FALSE(playerCount->sceneObject().activeSelf());
    // Only the last two events matter here, since the day's opening ones are still in the list. At
    // night CAN_FIGHT comes before the collectables event, the reverse of the day's order.
    const std::vector<std::string> nightStart(recorder->events.end() - 2, recorder->events.end());
    EXPECT_EQ(nightStart, (std::vector<std::string>{"CAN_FIGHT true", "CLOSE_COLLECTABLES"}));

    // Night's fill rises from 0 towards 1 the same way, and the next day comes after as long.
    EXPECT_FLOAT_EQ(nightTimer->fillAmount(), 0.25f);
    // Five frames and then one repeat the day's count: the element hides on the fifth and the next
    // phase opens on the sixth.
    step(5, kDt);
    EXPECT_FALSE(state->isDay);
    EXPECT_FALSE(nightUI->activeSelf());
    step(1, kDt);
    EXPECT_TRUE(state->isDay);
    EXPECT_EQ(recorder->count("SPAWN_COLLECTABLES"), 2u);
    EXPECT_EQ(recorder->count("CAN_FIGHT false"), 2u);
}

class StoppedMatchTest : public DayNightFixture, public testing::WithParamInterface<const char*> {};

TEST_P(StoppedMatchTest, NoPhaseStartsOnceTheMatchHasEnded) {
    buildState();
    addBots(9);
    addPlayer();
    startMatch();
    // Two frames into a one-second day, so the match ends while a phase is still running.
    step(2, kDt);
    send(GetParam());
    EXPECT_TRUE(state->gameStopped());
    EXPECT_FALSE(state->phaseRunning());
    EXPECT_FALSE(dayUI->activeSelf());
    EXPECT_FALSE(nightUI->activeSelf());
    // Taken after the ending event has been recorded, so any growth from here on would come from
    // the cycle. The 40 frames (10 s) would otherwise hold several phases of six frames each.
    const size_t before = recorder->events.size();
    step(40, kDt);
    EXPECT_EQ(recorder->events.size(), before);
    // Direct calls must be ignored as well as timers. If startNight took effect, isDay would turn
    // false or a new event would be recorded.
    state->startNight();
    state->startDay();
    EXPECT_EQ(recorder->events.size(), before);
    EXPECT_TRUE(state->isDay);
    // Elimination and the march on the player are over too.
    night->killEnemy();
    night->checkEnemyCount();
    // With the default count of 9 and floor of 5, an elimination in a running match would mark
    // four bots for removal.
    EXPECT_EQ(livingBots(), 9);
    EXPECT_EQ(recorder->count("GO_AROUND_PLAYER"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, StoppedMatchTest, testing::Values(Events::LEVEL_FAILED, Events::LEVEL_COMPLETED));

TEST_F(StateControllerTest, ALevelLoadStopsTheRunningPhaseAndWaitsForTheNextStart) {
    // The short day reaches night quickly, and the 5 s night is still running when the load
    // arrives.
    buildState({.dayDuration = 0.5f, .nightDuration = 5.0f});
    addBots(9);
    addPlayer();
    startMatch();
    stepUntil([&] { return !state->isDay; });
    ASSERT_FALSE(state->isDay);
    send(Events::LEVEL_LOADED);
    EXPECT_TRUE(state->isDay);
    EXPECT_FALSE(state->phaseRunning());
    const size_t before = recorder->events.size();
    // 60 frames are 15 s, three times the night's length, so a timer that had survived the load
    // would have switched the phase by now.
    step(60, kDt);
    EXPECT_EQ(recorder->events.size(), before);  // waiting: no timer runs until GAME_STARTED
    send(Events::GAME_STARTED);
    EXPECT_TRUE(state->phaseRunning());
    EXPECT_EQ(recorder->events.back(), "CAN_FIGHT false");
}

TEST_F(StateControllerTest, PhasesSwitchTheLookAndALevelLoadReturnsItToDay) {
    auto dayLook = std::make_unique<ColorAdjustmentSO>();
    auto nightLook = std::make_unique<ColorAdjustmentSO>();
    dayLook->contrastEnable = nightLook->contrastEnable = true;
    // The two contrasts differ so that the value found in the volume's profile tells which look
    // was applied last.
    dayLook->contrast = 10;
    nightLook->contrast = 60;
    auto& volume = makeObject("Volume").addComponent<PostProcessVolume>();
    volume.profile.hasColorAdjustments = true;
    auto& weather = makeObject("Weather").addComponent<WeatherController>();
    setField(weather, "_postProcessing", Value(Ref<Object>(&volume)));
    setField(weather, "_dayColor", Value(Ref<Object>(dayLook.get())));
    setField(weather, "_nightColor", Value(Ref<Object>(nightLook.get())));
    // A 30 s night cannot end by itself within this test, so the return to the day look at the end
    // can only come from the level load.
    buildState({.dayDuration = 0.5f, .nightDuration = 30.0f});
    // Set after buildState has woken the object but before startMatch opens the first day, which
    // has to apply the day look.
    setField(*state, "_weatherController", Value(Ref<Object>(&weather)));
    addBots(9);
    addPlayer();
    startMatch();
    EXPECT_FLOAT_EQ(volume.profile.colorAdjustmentSettings.contrast.value, 10.0f);
    stepUntil([&] { return !state->isDay; });
    EXPECT_FLOAT_EQ(volume.profile.colorAdjustmentSettings.contrast.value, 60.0f);
    send(Events::LEVEL_LOADED);
    EXPECT_FLOAT_EQ(volume.profile.colorAdjustmentSettings.contrast.value, 10.0f);
    EXPECT_FALSE(state->phaseRunning());
}

}  // namespace
