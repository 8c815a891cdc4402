/*
 * Runs the game's level loading from start to retry on content written into a temporary asset
 * folder. A scene document with the managers is loaded, the first frame starts the game manager,
 * and the saved level number picks a definition whose template is placed in the world. A recorder
 * component notes the two events of a load and can look at the scene in the middle of it. The
 * checks follow the order of a load: the number is saved, the new level placed, the bots called
 * for and the level's bot floor handed over. The old level lives on until the end of the frame, so
 * many checks are made before the next step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/storage/Files.h"
#include "game/daynight/NightController.h"
#include "game/level/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelManager.h"
#include "game/shared/Events.h"
#include "persistence/BaseDatabase.h"
#include "persistence/SaveFileFormat.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Vexlo::EventHandler;
using Vexlo::VexloExtensions;

namespace {

/// Records the level flow's events; `onSpawnEnemy` lets a test look at the scene at that moment.
class FlowRecorder : public Component {
public:
    std::vector<std::string> events;
    // Called from inside the event's dispatch, while the load is still under way. When empty, the
    // event is just recorded.
    std::function<void()> onSpawnEnemy;

    // Both events go to one handler, so the list keeps their order across the two names.
    void onEnable() override {
        for (const char* name : {Events::SPAWN_ENEMY, Events::LEVEL_LOADED})
            VexloExtensions::addListener(*this, name, EventHandler<Object*>(this, &FlowRecorder::onSignal));
    }

    // The quoted name is the type the scene document uses to create this component.
    ENGINE_REFLECT(FlowRecorder, "Test.FlowRecorder", engine::Component)

private:
    void onSignal(Object*, Vexlo::Event<Object*>& e) {
        events.push_back(e.eventName());
        // The event is recorded before the callback runs, so the callback sees it in the list.
        if (e.eventName() == Events::SPAWN_ENEMY && onSpawnEnemy) onSpawnEnemy();
    }
};
ENGINE_REFLECT_DEFINE(FlowRecorder)

class LevelFlowTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registered by hand so the scene document can name the dispatcher as a component type.
        registerType<Vexlo::Dispatcher>("Vexlo.Dispatcher");
        _assets = dataDir() / "assets";
        // Asset paths in the documents are relative to this folder, so it is set before anything
        // is loaded.
        AssetDatabase::setRoot(_assets);
        write("templates/Migrations.prefab.json", R"({"root":{"name":"Versions"}})");
        // Three levels; each sets its own bot floor and carries a marker child.
        for (auto [name, floor] : {std::pair{"A", 3}, {"B", 4}, {"C", 6}}) {
            // The floors 3, 4 and 6 all differ, so the number found in the night controller tells
            // which level was set up last.
            write(std::string("templates/Level") + name + ".prefab.json",
                  std::string(R"({"root":{"name":"Level)") + name + R"(","components":[{"type":"Level","fields":{"_wantedMinEnemy":)" +
                      std::to_string(floor) + R"(}}],"children":[{"name":"Ground"}]}})");
            write(std::string("data/Level") + name + ".asset.json",
                  std::string(R"({"type":"LevelSO","fields":{"levelPrefab":{"prefab":"templates/Level)") + name +
                      R"(.prefab.json"}}})");
        }
    }
    void TearDown() override {
        // The loaded documents are dropped before the root is reset. Both are static state that
        // would otherwise reach the next test.
        AssetDatabase::unloadAll();
        AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }

    // Replaces a file that is already there, which lets a test put its own template in place of a
    // standard one before the game starts. The stream is a temporary, so the file is closed and
    // complete when the statement ends.
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((_assets / relative).parent_path());
        std::ofstream(_assets / relative) << text;
    }

    /// Loads a game scene with the three managers, a "State" and a "GraveParent" with two graves;
    /// the game manager starts at the first frame.
    void startGame(int savedLevel, const std::string& levels = R"([{"asset":"data/LevelA.asset.json"},
            {"asset":"data/LevelB.asset.json"},{"asset":"data/LevelC.asset.json"}])",
                   bool withDatabase = true, bool withGameState = true) {
        // The record on disk is what the database reads at start-up.
        write("data/DataSO.asset.json", R"({"type":"DataSO","fields":{"level":1,"version":102000}})");
        // The DataSO document above says level 1 while the save file says savedLevel, so any other
        // number seen later was read from the save.
        std::filesystem::create_directories(dataDir() / "savedata");
        Files::writeAll(savePath(), Vexlo::SaveFileFormat::write(R"({"level":)" + std::to_string(savedLevel) +
                                                                 R"(,"version":102000})"));
        // The block ends with its own comma, so the object list stays valid JSON when the database
        // is left out and this is empty.
        const std::string database = withDatabase ? R"(
            {"name":"Database","components":[{"type":"Database","fields":{
                "_saveData":[{"asset":"data/DataSO.asset.json"}],"_migrationManager":{"ref":"migrations"}}}]},
            {"name":"Migrations","id":"migrations","components":[{"type":"Vexlo.DBMigrationManager","fields":{
                "_versionPrefab":{"prefab":"templates/Migrations.prefab.json"}}}]},)"
                                                  : "";
        // The three managers share one object with the id "managers", and the game manager's
        // references point back to it. The scene's own night controller can be left out for tests
        // that put one in the level.
        write("scenes/Game.scene.json", R"({"objects":[
            {"name":"Dispatcher","components":[{"type":"Vexlo.Dispatcher"}]},)" + database + R"(
            {"name":"Recorder","components":[{"type":"Test.FlowRecorder"}]},
            )" + std::string(withGameState ? R"({"name":"State","tag":"State","components":[
                {"type":"NightController","fields":{"totalEnemy":9}}]},)" : "") + R"(
            {"name":"Graves","tag":"GraveParent","children":[{"name":"Grave1"},{"name":"Grave2"}]},
            {"name":"Managers","components":[
                {"type":"GameManager","fields":{"_levelManager":{"ref":"managers"},"_levelGenerator":{"ref":"managers"}}},
                {"type":"LevelManager","fields":{"_levels":)" + levels + R"(,"_dataSO":{"asset":"data/DataSO.asset.json"}}},
                {"type":"LevelGenerator"}],"id":"managers"}]})");
        loadScene("scenes/Game.scene.json");
        // Looked up before the first frame, when no level has been generated yet. So `night` is
        // null in a scene without "State", even if the level template brings a controller of its
        // own.
        recorder = world().findObjectOfType<FlowRecorder>();
        night = world().findObjectOfType<NightController>();
        graves = world().findWithTag("GraveParent");
        step();  // GameManager.start
    }

    std::string savePath() const { return Vexlo::BaseDatabase::savePath("DataSO", 0); }
    // Reads the file again at each call, so it shows what has been written at that moment, not
    // what the managers hold in memory. The file has to exist.
    int savedLevelOnDisk() const {
        return Json::parse(Vexlo::SaveFileFormat::read(Files::readAll(savePath())))["level"].get<int>();
    }
    // Leaves out levels waiting to be destroyed. During a load the old and the new one are both in
    // the world, and only the new one counts as live.
    std::vector<std::string> liveLevels() {
        std::vector<std::string> names;
        for (Level* level : world().findObjectsOfType<Level>())
            if (!level->sceneObject().isDestroyPending()) names.push_back(level->sceneObject().name());
        return names;
    }
    // Both accessors dereference the instance, so they are for use after startGame().
    GameManager& game() { return *GameManager::instance(); }
    LevelManager& levels() { return *LevelManager::instance(); }

    FlowRecorder* recorder = nullptr;
    NightController* night = nullptr;
    SceneObject* graves = nullptr;

private:
    std::filesystem::path _assets;
};

// The index is the level number less one, wrapped over the three definitions: 7 gives 6 % 3 = 0
// and 5 gives 4 % 3 = 1. For 0 the remainder in C++ is -1, which has to come round to 2.
struct SelectionCase {
    int savedLevel;
    const char* level;
    int index;
};

class LevelSelectionTest : public LevelFlowTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(LevelSelectionTest, TheSavedLevelNumberPicksTheDefinitionAndTheListRepeats) {
    startGame(GetParam().savedLevel);
    EXPECT_EQ(levels().level(), GetParam().savedLevel);
    EXPECT_EQ(levels().levelIndex(), GetParam().index);
    // Comparing the whole list also rules out a second level placed by the same load.
    EXPECT_EQ(liveLevels(), std::vector<std::string>{GetParam().level});
    EXPECT_EQ(levels().currentLevel()->name(), std::string(GetParam().level));
}

INSTANTIATE_TEST_SUITE_P(Numbers, LevelSelectionTest,
                         testing::Values(SelectionCase{1, "LevelA", 0}, SelectionCase{4, "LevelA", 0},
                                         SelectionCase{7, "LevelA", 0}, SelectionCase{5, "LevelB", 1},
                                         SelectionCase{3, "LevelC", 2},
                                         // A record that says 0 must not index before the list.
                                         SelectionCase{0, "LevelC", 2}));

TEST_F(LevelFlowTest, ALoadPlacesTheLevelSpawnsTheBotsThenSetsTheLevelUp) {
    std::vector<std::string> atSpawn;
    // No level has this floor, so a callback that never ran cannot pass for one that read a value.
    int floorAtSpawn = -1;
    startGame(2);  // level B, floor 4
    // startGame() has run one frame, and the whole load fits in it.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"SPAWN_ENEMY", "LEVEL_LOADED"}));
    EXPECT_EQ(night->wantedMinEnemy, 4);
    Level* level = LevelGenerator::instance()->generatedLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->transform().position(), Vector3(0.0f));
    // The last match's graves go at the end of the frame.
    step();
    EXPECT_EQ(graves->transform().childCount(), 0u);

    // Next time, look at the scene from inside SPAWN_ENEMY: the new level is there already and
    // its floor is not yet handed over.
    recorder->onSpawnEnemy = [&] {
        atSpawn = liveLevels();
        floorAtSpawn = night->wantedMinEnemy;
    };
    // The load runs to its end inside this call; the results are read without a step.
    game().nextLevel();
    EXPECT_EQ(atSpawn, std::vector<std::string>{"LevelC"});
    // Still level B's floor, since the bots are called for before level C's 6 is handed over.
    EXPECT_EQ(floorAtSpawn, 4);
    EXPECT_EQ(night->wantedMinEnemy, 6);
}

TEST_F(LevelFlowTest, NextLevelFromTheLastWrapsAndSavesBeforeTheLevelAppears) {
    startGame(3);
    ASSERT_EQ(liveLevels(), std::vector<std::string>{"LevelC"});
    int savedAtSpawn = 0;
    // Reads the disk in the middle of the load. The 4 must be there already, so a game that ends
    // during the load comes back at the new level.
    recorder->onSpawnEnemy = [&] { savedAtSpawn = savedLevelOnDisk(); };
    // Taken before the call, while it is still the generated level. It may be used until the next
    // step, which frees it.
    SceneObject* old = &LevelGenerator::instance()->generatedLevel()->sceneObject();

    game().nextLevel();
    EXPECT_EQ(savedAtSpawn, 4);
    EXPECT_EQ(levels().level(), 4);
    // (4 - 1) % 3 = 0, the list's start again, while the level number itself goes on counting.
    EXPECT_EQ(levels().levelIndex(), 0);
    EXPECT_EQ(liveLevels(), std::vector<std::string>{"LevelA"});
    // Old and new coexist until the end of the frame.
    EXPECT_TRUE(old->isAlive());
    EXPECT_TRUE(old->isDestroyPending());
    // The frame's end removes the old level, so the plain count without the pending filter is one.
    step();
    EXPECT_EQ(world().findObjectsOfType<Level>().size(), 1u);

    game().nextLevel();
    EXPECT_EQ(savedLevelOnDisk(), 5);
    EXPECT_EQ(liveLevels(), std::vector<std::string>{"LevelB"});
}

TEST_F(LevelFlowTest, NextLevelAtTheLargestLevelNumberKeepsItInsteadOfWrapping) {
    startGame(2147483647);  // (2147483647 - 1) % 3 = 0: the first definition
    ASSERT_EQ(liveLevels(), std::vector<std::string>{"LevelA"});
    // One more would overflow a signed int, which is undefined in C++. The number stays, the same
    // level is built again, and a warning says so.
    game().nextLevel();
    EXPECT_EQ(levels().level(), 2147483647);
    EXPECT_EQ(savedLevelOnDisk(), 2147483647);
    EXPECT_EQ(levels().levelIndex(), 0);
    EXPECT_EQ(liveLevels(), std::vector<std::string>{"LevelA"});
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, LevelManager::kLevelNumberAtItsLargest));
}

TEST_F(LevelFlowTest, RetryRebuildsTheSameLevelAndSavesNothing) {
    startGame(2);
    // Lets the first load's graves go, so that the one added below is the retry's to clear.
    step();
    Level* first = LevelGenerator::instance()->generatedLevel();
    makeObject("Grave3", &graves->transform());
    // Differs from level B's 4, so finding 4 afterwards proves that the floor was handed over
    // again.
    night->wantedMinEnemy = 1;
    // With the file gone, any save during the retry would show as a new file.
    std::filesystem::remove(savePath());
    recorder->events.clear();

    game().retryLevel();
    Level* second = LevelGenerator::instance()->generatedLevel();
    ASSERT_NE(second, nullptr);
    // The old level is not freed before the next step, so the new one cannot have been given its
    // address.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->sceneObject().name(), "LevelB");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"SPAWN_ENEMY", "LEVEL_LOADED"}));
    EXPECT_EQ(night->wantedMinEnemy, 4);
    step();
    EXPECT_EQ(graves->transform().childCount(), 0u);
    EXPECT_EQ(liveLevels(), std::vector<std::string>{"LevelB"});
    EXPECT_EQ(levels().level(), 2);
    EXPECT_FALSE(Files::exists(savePath()));
}

TEST_F(LevelFlowTest, AnEmptyLevelListWarnsAndLoadsNothing) {
    startGame(2, "[]");
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[LevelManager::initialize] Level count is zero!"));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(levels().currentLevel(), nullptr);
    // With nothing to load, neither call may send an event, move the number or touch the save,
    // which is what the lines below confirm.
    game().nextLevel();
    game().retryLevel();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(levels().level(), 2);
    EXPECT_EQ(savedLevelOnDisk(), 2);
    EXPECT_TRUE(liveLevels().empty());
}

TEST_F(LevelFlowTest, WithoutTheSaveDatabaseTheLevelStillAdvancesInMemory) {
    // Without a database in the scene nothing reads the save, so the level number comes from the
    // DataSO document, which says 1.
    startGame(1, R"([{"asset":"data/LevelA.asset.json"},{"asset":"data/LevelB.asset.json"}])", false);
    ASSERT_EQ(liveLevels(), std::vector<std::string>{"LevelA"});
    game().nextLevel();
    EXPECT_EQ(levels().level(), 2);
    EXPECT_EQ(liveLevels(), std::vector<std::string>{"LevelB"});
    EXPECT_EQ(savedLevelOnDisk(), 1);  // the file written before the start is untouched
}

TEST_F(LevelFlowTest, AStateObjectInsideTheLevelIsTheNewLevelsOnRetry) {
    // Content may put "State" inside each level template; during a load the old level is still
    // there, and its "State" must not be the one set up.
    write("templates/LevelA.prefab.json", R"({"root":{"name":"LevelA","components":[
        {"type":"Level","fields":{"_wantedMinEnemy":2}}],
        "children":[{"name":"LevelState","tag":"State","components":[{"type":"NightController","fields":{"totalEnemy":3}}]}]}})");
    // The scene gets no "State" of its own, so the one inside the level template is the only
    // candidate.
    startGame(1, R"([{"asset":"data/LevelA.asset.json"}])", true, false);
    // The pending mark is looked for on the parent, the level's root, because that is the object
    // being destroyed. The old controller is still found by type until the frame ends.
    auto liveNight = [&]() -> NightController* {
        for (NightController* n : world().findObjectsOfType<NightController>())
            if (n->sceneObject().name() == "LevelState" && !n->transform().parent()->sceneObject().isDestroyPending())
                return n;
        return nullptr;
    };
    NightController* first = liveNight();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->wantedMinEnemy, 2);
    step();
    // A mark no template uses: if the retry set up the old controller, it would be overwritten
    // with 2.
    first->wantedMinEnemy = 99;

    game().retryLevel();
    // No step between the retry and these checks, so `first` can still be read when its 99 is
    // compared.
    NightController* second = liveNight();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->wantedMinEnemy, 2);
    EXPECT_EQ(first->wantedMinEnemy, 99);  // the old level's controller was left alone
}

}  // namespace

