/*
 * Runs the project's own start scene and record asset and checks what a first start and an upgrade
 * leave behind. Each test begins with the empty temporary data folder of EngineFixture, so a save
 * file is there only if the test wrote one before loadScene, and that decides between the
 * first-installation path and the migration path. The outcome is read from the captured log and by
 * decoding DataSO_0.sdata.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/arena/GameTypes.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/storage/Files.h"
#include "persistence/Database.h"
#include "persistence/SaveFileFormat.h"
#include "tests/support/EngineFixture.h"

namespace {

class MainSceneTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The start scene holds the whole game: every class it names must be known.
        arena::registerGameTypes();
    }
    void TearDown() override {
        // Loaded assets are released while the engine still exists, since the base TearDown
        // destroys it.
        engine::AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }
};

TEST_F(MainSceneTest, AuthoredRecordHoldsLevelOneAndTheCurrentVersion) {
    DataSO& record = engine::AssetDatabase::load<DataSO>("data/DataSO.asset.json");
    EXPECT_EQ(record.level, 1);
    EXPECT_GT(record.version, 0);
}

TEST_F(MainSceneTest, FirstStartWritesTheRecord) {
    engine::Scene& scene = engine::loadScene("scenes/Main.scene.json");
    EXPECT_EQ(scene.name(), "Main");
    ASSERT_NE(Vexlo::Dispatcher::instance(), nullptr);
    auto* database = dynamic_cast<Database*>(Vexlo::SingletonDontDestroy<Vexlo::BaseDatabase>::instance());
    ASSERT_NE(database, nullptr);
    ASSERT_NE(database->migrationManager(), nullptr);
    EXPECT_TRUE(log().contains("[Database::versionCheck] First Installation."));
    const std::string path = (dataDir() / "savedata" / "DataSO_0.sdata").string();
    ASSERT_TRUE(engine::Files::exists(path));
    EXPECT_EQ(engine::Json::parse(Vexlo::SaveFileFormat::read(engine::Files::readAll(path)))["level"], 1);
}

TEST_F(MainSceneTest, OlderSaveRunsTheEmptyMigrationAndStampsTheVersion) {
    const int current = engine::AssetDatabase::load<DataSO>("data/DataSO.asset.json").version;
    std::filesystem::create_directories(dataDir() / "savedata");
    const std::string path = (dataDir() / "savedata" / "DataSO_0.sdata").string();
    // The save must be in place before the scene loads. Level 4 differs from the authored level 1,
    // so finding 4 afterwards shows that the player's value survived. Version 1 counts as older
    // only while the asset's version is above 1.
    engine::Files::writeAll(path, Vexlo::SaveFileFormat::write(R"({"level":4,"version":1})"));
    (void)engine::loadScene("scenes/Main.scene.json");
    EXPECT_TRUE(log().contains("[Database::migrateDB] Total 1 files are updated!"));
    const engine::Json saved = engine::Json::parse(Vexlo::SaveFileFormat::read(engine::Files::readAll(path)));
    EXPECT_EQ(saved["level"], 4);
    EXPECT_EQ(saved["version"], current);
}

}  // namespace
