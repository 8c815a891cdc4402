#include <gtest/gtest.h>

#include <set>

#include "engine/base/Random.h"
#include "engine/scene/World.h"
#include "tests/game/daynight/DayNightFixture.h"

using namespace engine;
using namespace daynight_test;

namespace {

class PowerUpSpawnerTest : public DayNightFixture {
protected:
    int powerUpsOn(const PowerUpSpawner& spot) {
        int n = 0;
        for (size_t i = 0; i < spot.transform().childCount(); ++i)
            if (!spot.transform().getChild(i)->sceneObject().isDestroyPending()) ++n;
        return n;
    }
    SceneObject& powerUpOf(const PowerUpSpawner& spot) { return spot.transform().getChild(0)->sceneObject(); }
    /// "Collects" the spot's power-up as a pick-up does: it goes, and the spot is told.
    void collect(PowerUpSpawner& spot) {
        Object::destroy(&powerUpOf(spot));
        spot.respawn();
    }
};

TEST_F(PowerUpSpawnerTest, NightsPlaceOnePowerUpPerSpotAndDaysTakeItAway) {
    buildState({.dayDuration = 0.5f, .nightDuration = 0.5f});
    addBots(9);
    addPlayer();
    PowerUpSpawner& a = addSpawner({5, 0, 5}, {&powerUpTemplate("Speed", 90.0f)});
    PowerUpSpawner& b = addSpawner({-5, 0, 2}, {&powerUpTemplate("Shield", 45.0f)});
    startMatch();
    EXPECT_EQ(powerUpsOn(a), 0);
    stepUntil([&] { return !state->isDay; });
    ASSERT_EQ(powerUpsOn(a), 1);
    ASSERT_EQ(powerUpsOn(b), 1);
    const Transform& placed = powerUpOf(a).transform();
    EXPECT_EQ(powerUpOf(a).name(), "Speed");
    EXPECT_EQ(placed.position(), Vector3(5, 0, 5));
    EXPECT_NEAR(placed.eulerAngles().y, 90.0f, 1e-3f);  // the template's rotation
    EXPECT_NEAR(powerUpOf(b).transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.respawnTimer, 10.0f);  // the night controller's value, handed over each night

    stepUntil([&] { return state->isDay; });
    EXPECT_EQ(powerUpsOn(a), 0);
    EXPECT_EQ(powerUpsOn(b), 0);
}

TEST_F(PowerUpSpawnerTest, ACollectedPowerUpReturnsOnlyIfItIsDayWhenItsTimerEnds) {
    buildState({.dayDuration = 30.0f, .nightDuration = 20.0f});
    addBots(9);
    addPlayer();
    PowerUpSpawner& early = addSpawner({1, 0, 0}, {&powerUpTemplate("Early")});
    PowerUpSpawner& late = addSpawner({2, 0, 0}, {&powerUpTemplate("Late")});
    startMatch();
    stepUntil([&] { return !state->isDay; });
    ASSERT_EQ(powerUpsOn(early), 1);
    ASSERT_EQ(powerUpsOn(late), 1);
    constexpr int kPerSecond = 4;

    step(1 * kPerSecond, kDt);
    collect(early);  // its timer ends 11 s into the night: still night, so it is not replaced
    step(16 * kPerSecond, kDt);
    collect(late);   // 17 s into the night, 3 s before daybreak
    EXPECT_EQ(powerUpsOn(early), 0);

    const int nightLeft = stepUntil([&] { return state->isDay; });
    ASSERT_TRUE(state->isDay);
    // The night's 20 s plus its two frames: daybreak comes 3 s and two frames after "late".
    EXPECT_EQ(nightLeft, 3 * kPerSecond + 2);
    // Ten seconds after collection is 7 s (less the two frames) into the day.
    step(7 * kPerSecond - 2 - 1, kDt);
    EXPECT_EQ(powerUpsOn(late), 0);
    step(1, kDt);
    EXPECT_EQ(powerUpsOn(late), 1);
    EXPECT_EQ(powerUpOf(late).name(), "Late");
    EXPECT_EQ(powerUpsOn(early), 0);  // never replaced
}

TEST_F(PowerUpSpawnerTest, TemplatesAreChosenAtRandomAndDeletionTakesOneAtATime) {
    buildState();
    PowerUpSpawner& spot = addSpawner(
        {0, 0, 0}, {&powerUpTemplate("A"), &powerUpTemplate("B"), &powerUpTemplate("C")});
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        spot.spawn(state);
        seen.insert(spot.transform().getChild(spot.transform().childCount() - 1)->sceneObject().name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    spot.deletePowerUp();
    step(1, kDt);
    EXPECT_EQ(powerUpsOn(spot), 59);

    PowerUpSpawner& empty = addSpawner({0, 0, 0}, {});
    empty.spawn(state);  // nothing to place, nothing to delete
    empty.deletePowerUp();
    empty.respawn();
    step(4 * 11, kDt);
    EXPECT_EQ(powerUpsOn(empty), 0);
}

}  // namespace
