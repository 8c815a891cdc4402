// Whole matches on the start scene and the generated content: the level flow, the day and night
// cycle, the player, the bots and the autoplay tooling together.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/arena/PlaySession.h"
#include "apps/arena/StartScene.h"
#include "core/VexloExtensions.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/World.h"
#include "game/autoplay/MatchReport.h"
#include "game/bots/EnemyController.h"
#include "game/daynight/NightController.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/shared/Events.h"
#include "persistence/BaseDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::World;

/// Counts the match's events as they are sent.
class EventLog : public engine::Component {
public:
    std::vector<std::string> events;

    void onEnable() override {
        for (const char* name : {Events::GAME_STARTED, Events::LEVEL_LOADED, Events::LEVEL_COMPLETED, Events::LEVEL_FAILED})
            Vexlo::VexloExtensions::addListener(*this, name, Vexlo::EventHandler<engine::Object*>(this, &EventLog::plain));
        Vexlo::VexloExtensions::addListener(*this, Events::CAN_FIGHT, Vexlo::EventHandler<bool>(this, &EventLog::canFight));
        Vexlo::VexloExtensions::addListener(*this, Events::ENEMY_KILLED,
                                            Vexlo::EventHandler<engine::SceneObject*>(this, &EventLog::killed));
    }
    void plain(engine::Object*, Vexlo::Event<engine::Object*>& e) { events.push_back(e.eventName()); }
    void canFight(engine::Object*, Vexlo::Event<bool>& e) { events.push_back(e.data() ? "NIGHT" : "DAY"); }
    void killed(engine::Object*, Vexlo::Event<engine::SceneObject*>& e) { events.push_back(e.eventName()); }

    [[nodiscard]] int count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

class MatchTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Input::setSource(touch);
        arena::loadStartScene(world());
        auto& watcher = engine::SceneObject::create("Watcher");
        world().dontDestroyOnLoad(watcher);
        events = &watcher.addComponent<EventLog>();
        report = &watcher.addComponent<autoplay::MatchReport>();
        step(2);  // the game manager loads the saved level
    }
    void TearDown() override {
        engine::AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }

    /// The player's first touch: the tutorial fades out, then the match starts.
    void touchToStart() {
        touch->touchDown(0, {540, 500});
        step();
        touch->touchUp(0);
        stepUntil([&] { return events->count(Events::GAME_STARTED) > 0; }, 120);
    }
    template <class Condition>
    void stepUntil(Condition done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        ASSERT_TRUE(done()) << "not reached in " << maxFrames << " frames";
    }
    /// Steps until `done` with the player healed every frame. These walks through days and nights
    /// test the cycle, not the fight: a player who never moves loses the fight by design, sooner
    /// or later depending on the compiler's floating point.
    template <class Condition>
    void stepUntilUnhurt(Condition done, int maxFrames) {
        auto* player = World::current().findWithTag("Player")->getComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
        stepUntil(
            [&] {
                player->setHealth(player->maxHealth());
                return done();
            },
            maxFrames);
    }

    std::vector<EnemyController*> livingBots() {
        std::vector<EnemyController*> bots;
        for (engine::SceneObject* bot : World::current().findObjectsWithTag("Enemy"))
            if (!bot->isDestroyPending())
                if (auto* controller = bot->getComponent<EnemyController>()) bots.push_back(controller);
        return bots;
    }
    NightController& nightController() {
        return *World::current().findWithTag("State")->getComponent<NightController>();
    }
    int savedLevel() { return autoplay::savedLevel(); }

    std::shared_ptr<engine::ScriptedInputSource> touch = std::make_shared<engine::ScriptedInputSource>();
    EventLog* events = nullptr;
    autoplay::MatchReport* report = nullptr;
};

TEST_F(MatchTest, AWonMatchRunsDaysAndNightsEliminatesCompletesAndAdvancesTheSavedLevel) {
    ASSERT_EQ(savedLevel(), 1);
    const int authoredBots = static_cast<int>(livingBots().size());
    ASSERT_GT(authoredBots, nightController().wantedMinEnemy);
    touchToStart();
    EXPECT_EQ(events->events.front(), Events::LEVEL_LOADED);
    // The first day, the first night, and its end: the field is cut down to the wanted minimum.
    stepUntilUnhurt([&] { return events->count("NIGHT") == 1; }, 60 * 60);
    stepUntilUnhurt([&] { return events->count("DAY") == 2; }, 60 * 60);
    const int afterElimination = static_cast<int>(livingBots().size());
    EXPECT_LT(afterElimination, authoredBots);
    EXPECT_GE(afterElimination, nightController().wantedMinEnemy);

    // Shots that finish every bot left (as projectiles do, through IDamageable).
    for (EnemyController* bot : livingBots()) bot->applyDamage(bot->health());
    step(2);
    EXPECT_GE(events->count(Events::ENEMY_KILLED), afterElimination);
    EXPECT_EQ(events->count(Events::LEVEL_COMPLETED), 1);
    EXPECT_EQ(events->count(Events::LEVEL_FAILED), 0);
    ASSERT_EQ(report->results().size(), 1u);
    EXPECT_TRUE(report->results()[0].completed);
    EXPECT_EQ(report->results()[0].botsLeft, 0);
    EXPECT_EQ(report->results()[0].level, 1);

    // The result panel's next button: the level number advances and is saved.
    GameManager::instance()->nextLevel();
    step(2);
    EXPECT_EQ(savedLevel(), 2);
    EXPECT_EQ(events->count(Events::LEVEL_LOADED), 2);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "savedata" / "DataSO_0.sdata"));
}

TEST_F(MatchTest, ALostMatchFailsAndARetryRebuildsTheLevelWithItsBotsAndNoGraves) {
    const int authoredTotal = nightController().totalEnemy;
    const int authoredBots = static_cast<int>(livingBots().size());
    ASSERT_EQ(authoredTotal, authoredBots);
    touchToStart();
    // Through one night's end, so the count has been lowered before the loss.
    stepUntilUnhurt([&] { return events->count("DAY") == 2; }, 120 * 60);
    ASSERT_LT(nightController().totalEnemy, authoredTotal);

    auto* player = World::current().findWithTag("Player")->getComponent<PlayerController>();
    player->applyDamage(player->health() + 1);
    step(2);
    EXPECT_EQ(events->count(Events::LEVEL_FAILED), 1);
    ASSERT_EQ(report->results().size(), 1u);
    EXPECT_FALSE(report->results()[0].completed);
    engine::SceneObject* graves = World::current().findWithTag("GraveParent");
    ASSERT_NE(graves, nullptr);
    EXPECT_GE(graves->transform().childCount(), 1);  // the player's grave

    GameManager::instance()->retryLevel();
    step(2);
    EXPECT_EQ(savedLevel(), 1);  // a retry saves nothing
    EXPECT_EQ(nightController().totalEnemy, authoredTotal);
    EXPECT_EQ(static_cast<int>(livingBots().size()), authoredBots);
    EXPECT_EQ(graves->transform().childCount(), 0);
    EXPECT_EQ(World::current().findObjectsWithTag("Player").size(), 1u);
}

TEST(MatchReplayTest, AReplayOfARecordedAutoplayRunPrintsTheSameLines) {
    const auto folder = std::filesystem::temp_directory_path() / ("vexlo-match-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("VEXLO_DATA_DIR", folder.c_str(), 1);
    engine::Log::setConsoleEnabled(false);

    arena::PlayPlan plan;
    plan.autoplay = true;
    plan.seed = 11;
    plan.startLevel = 1;
    plan.recordFile = (folder / "run.input").string();
    const arena::PlayOutcome recorded = arena::runPlay(plan, {});
    ASSERT_EQ(recorded.results.size(), 1u);

    const arena::PlayPlan replayPlan =
        arena::planFromRecording(engine::InputRecording::load(plan.recordFile), plan.recordFile);
    EXPECT_EQ(replayPlan.seed, 11u);
    const arena::PlayOutcome replayed = arena::runPlay(replayPlan, {});
    ASSERT_EQ(replayed.results.size(), 1u);
    EXPECT_EQ(replayed.results[0].toLine(), recorded.results[0].toLine());
    EXPECT_EQ(replayed.frames, recorded.frames);

    // Another seed plays another match: the seed, not the input alone, fixes the outcome.
    plan.seed = 12;
    plan.recordFile.clear();
    const arena::PlayOutcome other = arena::runPlay(plan, {});
    ASSERT_FALSE(other.results.empty());
    EXPECT_NE(other.frames, recorded.frames);

    ::unsetenv("VEXLO_DATA_DIR");
    std::filesystem::remove_all(folder);
}

// A player who taps to start and then never touches the screen does not win the first level:
// the bots outrange and outgun a player without pick-ups. (Seed 3 is one such a player once won.)
TEST(MatchIdleTest, APlayerWhoNeverMovesLosesTheFirstLevel) {
    const auto folder = std::filesystem::temp_directory_path() / ("vexlo-match-idle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("VEXLO_DATA_DIR", folder.c_str(), 1);
    engine::Log::setConsoleEnabled(false);

    arena::PlayPlan plan;
    plan.autoplay = true;
    plan.idle = true;
    plan.seed = 3;
    plan.startLevel = 1;
    plan.frameLimit = 150 * 60;
    const arena::PlayOutcome outcome = arena::runPlay(plan, {});
    ASSERT_EQ(outcome.results.size(), 1u) << "the match did not end within 150 s";
    EXPECT_TRUE(outcome.results[0].finished);
    EXPECT_FALSE(outcome.results[0].completed);
    EXPECT_EQ(outcome.results[0].health, 0);

    ::unsetenv("VEXLO_DATA_DIR");
    std::filesystem::remove_all(folder);
}

}  // namespace
