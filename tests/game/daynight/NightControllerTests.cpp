#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/shared/Events.h"
#include "tests/game/daynight/DayNightFixture.h"

using namespace engine;
using namespace daynight_test;

namespace {

class NightControllerTest : public DayNightFixture {
protected:
    /// Bots on a line away from the player at the origin: bot i at distance i + 1.
    void startWith(int totalEnemy, int wantedMinEnemy, int alive) {
        buildState({.totalEnemy = totalEnemy, .wantedMinEnemy = wantedMinEnemy});
        addPlayer();
        addBots(alive);
        startMatch();
    }
    /// Ends the frame so eliminated bots are gone.
    void eliminate() {
        night->killEnemy();
        step(1, kDt);
    }
    std::vector<std::string> survivors() {
        std::vector<std::string> names;
        for (SceneObject* b : world().findObjectsWithTag("Enemy")) names.push_back(b->name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct EliminationCase {
    int total, floor, alive;
    std::vector<int> countsAfterEachNight;
};

class EliminationTest : public NightControllerTest, public testing::WithParamInterface<EliminationCase> {};

TEST_P(EliminationTest, NightsEndHalveTheFieldFarthestFirstDownToTheFloor) {
    const EliminationCase& c = GetParam();
    startWith(c.total, c.floor, c.alive);
    int expectedAlive = c.alive;
    for (int count : c.countsAfterEachNight) {
        eliminate();
        EXPECT_EQ(night->totalEnemy, count);
        expectedAlive = std::min(expectedAlive, std::max(count, c.floor));
        EXPECT_EQ(livingBots(), expectedAlive);
        EXPECT_EQ(static_cast<int>(night->livingEnemyCount()), expectedAlive);
    }
    // The survivors are always the nearest ones.
    std::vector<std::string> nearest;
    for (int i = 0; i < expectedAlive; ++i) nearest.push_back("Bot" + std::to_string(i));
    std::sort(nearest.begin(), nearest.end());
    EXPECT_EQ(survivors(), nearest);
    // Eliminations complete nothing, even down to the floor.
    EXPECT_EQ(recorder->count("LEVEL_COMPLETED"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fields, EliminationTest,
                         testing::Values(EliminationCase{9, 5, 9, {5, 5}},     // 9 - 4, then at the floor
                                         EliminationCase{9, 3, 9, {5, 3, 3}},  // 9 -> 5 -> 3, then no more
                                         EliminationCase{9, 5, 4, {5}},        // target 5 not below 4 alive
                                         EliminationCase{10, 6, 10, {6}},      // target 5 under the floor
                                         EliminationCase{7, 2, 7, {4, 2}},     // halves rounded up
                                         EliminationCase{5, 5, 5, {5}}));      // at the floor already

TEST_F(NightControllerTest, FarthestIsMeasuredFromThePlayerWhereverItStands) {
    buildState({.totalEnemy = 4, .wantedMinEnemy = 1});
    addPlayer({10, 0, 0});
    addBot({0, 0, 0});     // 10 away
    addBot({9, 0, 0});     // 1 away
    addBot({10, 0, -7});   // 7 away
    addBot({12, 0, 0});    // 2 away
    startMatch();
    eliminate();  // target 2
    EXPECT_EQ(survivors(), (std::vector<std::string>{"Bot1", "Bot3"}));
}

TEST_F(NightControllerTest, ShotBotsLowerTheCountOnlyAtTheNextElimination) {
    startWith(9, 3, 9);
    sendEnemyKilled(bots[0]);
    sendEnemyKilled(bots[1]);
    step(1, kDt);
    EXPECT_EQ(night->totalEnemy, 9);
    EXPECT_EQ(livingBots(), 7);
    eliminate();  // target 5 of 7 alive: the two farthest go
    EXPECT_EQ(night->totalEnemy, 5);
    EXPECT_EQ(livingBots(), 5);
    EXPECT_EQ(survivors(), (std::vector<std::string>{"Bot2", "Bot3", "Bot4", "Bot5", "Bot6"}));
}

TEST_F(NightControllerTest, AtTheFloorEachNightSendsTheBotsToThePlayer) {
    startWith(9, 3, 9);
    night->checkEnemyCount();
    EXPECT_EQ(recorder->count("GO_AROUND_PLAYER"), 0u);
    eliminate();
    eliminate();
    ASSERT_EQ(night->totalEnemy, 3);
    night->checkEnemyCount();
    ASSERT_EQ(recorder->count("GO_AROUND_PLAYER"), 1u);
    EXPECT_EQ(recorder->goAroundTargets.back(), &player->transform());
    EXPECT_TRUE(log().contains(LogLevel::Info, "go around player"));
    eliminate();
    EXPECT_EQ(livingBots(), 3);
}

TEST_F(NightControllerTest, BeforeTheStartNothingIsEliminatedOrSent) {
    buildState({.totalEnemy = 3, .wantedMinEnemy = 5});
    addPlayer();
    addBots(3);
    night->killEnemy();
    night->checkEnemyCount();
    step(1, kDt);
    EXPECT_EQ(livingBots(), 3);
    EXPECT_EQ(recorder->count("GO_AROUND_PLAYER"), 0u);
    EXPECT_FALSE(log().contains("go around player"));
}

TEST_F(NightControllerTest, TheLastBotShotDownCompletesTheLevelOnce) {
    startWith(3, 1, 3);
    sendEnemyKilled(bots[2]);
    sendEnemyKilled(bots[0]);
    EXPECT_EQ(recorder->count("LEVEL_COMPLETED"), 0u);
    EXPECT_TRUE(bots[0]->isDestroyPending());  // removed at the end of the frame
    sendEnemyKilled(bots[1]);
    EXPECT_EQ(recorder->count("LEVEL_COMPLETED"), 1u);
    // The completion stopped the cycle.
    EXPECT_TRUE(state->gameStopped());
    EXPECT_FALSE(state->phaseRunning());
    sendEnemyKilled(bots[1]);  // the same bot reported again
    EXPECT_EQ(recorder->count("LEVEL_COMPLETED"), 1u);
    step(1, kDt);
    EXPECT_EQ(livingBots(), 0);
}

TEST_F(NightControllerTest, AKillAfterTheMatchWasLostCompletesNothing) {
    // A bullet in flight when the player died still hits the last bot.
    startWith(2, 1, 2);
    sendEnemyKilled(bots[0]);
    send(Events::LEVEL_FAILED);
    sendEnemyKilled(bots[1]);
    EXPECT_EQ(recorder->count("LEVEL_COMPLETED"), 0u);
    EXPECT_TRUE(bots[1]->isDestroyPending());  // the bot still goes
    // The next match completes as usual.
    send(Events::LEVEL_LOADED);
    step(1, kDt);
    bots.clear();
    addBots(1);
    send(Events::GAME_STARTED);
    sendEnemyKilled(bots[0]);
    EXPECT_EQ(recorder->count("LEVEL_COMPLETED"), 1u);
}

TEST_F(NightControllerTest, ACountSetByCodeBeforeTheFirstLoadIsTheOneARetryRestores) {
    buildState({.totalEnemy = 9, .wantedMinEnemy = 3});
    night->totalEnemy = 7;  // after creation, before the level loads
    send(Events::LEVEL_LOADED);
    EXPECT_EQ(night->totalEnemy, 7);
    addPlayer();
    addBots(7);
    startMatch();
    eliminate();
    ASSERT_EQ(night->totalEnemy, 4);
    send(Events::LEVEL_FAILED);
    send(Events::LEVEL_LOADED);  // retry
    EXPECT_EQ(night->totalEnemy, 7);
}

TEST_F(NightControllerTest, ARetryStartsFromTheLevelsFullField) {
    // The "State" object stays in the scene across level loads; the last match's eliminations
    // must not shrink the next one.
    startWith(9, 5, 9);
    stepUntil([&] { return night->totalEnemy < 9; });
    ASSERT_EQ(night->totalEnemy, 5);
    stepUntil([&] { return state->isDay; });
    EXPECT_EQ(playerCount->text, "Players\n6/10");
    send(Events::LEVEL_FAILED);

    send(Events::LEVEL_LOADED);  // retry
    EXPECT_EQ(night->totalEnemy, 9);
    for (SceneObject* b : world().findObjectsWithTag("Enemy")) Object::destroy(b);
    step(1, kDt);
    bots.clear();
    addBots(9);
    send(Events::GAME_STARTED);
    EXPECT_EQ(state->maxEnemy, 10);
    EXPECT_EQ(playerCount->text, "Players\n10/10");
    EXPECT_EQ(night->livingEnemyCount(), 9u);
    eliminate();
    EXPECT_EQ(night->totalEnemy, 5);
    EXPECT_EQ(livingBots(), 5);
}

}  // namespace
