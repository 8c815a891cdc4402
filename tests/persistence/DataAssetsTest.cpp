/*
 * Checks the data assets without a running database: the values a record has when fresh and after
 * reset, access to fields by name, the reset of a game state on unloading, and the defaults of the
 * small assets. Records are compared as JSON text, so one comparison covers the values, names and
 * order of the fields. The unloading test goes through the asset database and needs a root folder
 * with a real asset file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/ReflectDefine.h"
#include "persistence/BaseDataSO.h"
#include "persistence/SmallAssets.h"
#include "tests/support/EngineFixture.h"

namespace {

class CountingStateSO : public Vexlo::GameStateSO {
public:
    // Static, so the count can still be read after unloadAll has let the asset go.
    static inline int resets = 0;
    void reset() override { ++resets; }
    ENGINE_REFLECT(CountingStateSO, "VexloTest.CountingStateSO", Vexlo::GameStateSO)
};
ENGINE_REFLECT_DEFINE(CountingStateSO)

using DataAssets = testing_support::EngineFixture;

TEST_F(DataAssets, ResetRecordHoldsStartValuesAndLogsEachTime) {
    DataSO record;
    // Each field gets a value that differs from its start value, so a field that reset forgets
    // shows up in the JSON.
    record.level = 9;
    record.version = 101000;
    record.firstLaunchTime = 77;
    record.initialPlayTime = 88;
    record.disableAds = true;
    record.disableHaptic = true;
    record.sound = false;
    record.reset();
    EXPECT_EQ(engine::toJsonText(record),
              R"({"level":1,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":true})");
    record.reset();
    EXPECT_EQ(log().count("[BaseDataSO::reset]"), 2u);
}

// These defaults differ from the start values: level is 0 instead of 1, and sound is off until
// reset turns it on.
TEST_F(DataAssets, FreshRecordHoldsTypeDefaults) {
    DataSO fresh;
    EXPECT_EQ(engine::toJsonText(fresh),
              R"({"level":0,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":false})");
    EXPECT_EQ(fresh.reflectedType().name(), "DataSO");
    EXPECT_EQ(fresh.reflectedType().baseName(), "Vexlo.BaseDataSO");
}

TEST_F(DataAssets, IndexerReadsAndWritesFieldsByExactName) {
    DataSO record;
    record.version = 102345;
    Vexlo::BaseScriptableObject& asBase = record;
    EXPECT_EQ(std::get<int32_t>(static_cast<engine::Value>(asBase["version"])), record.version);
    asBase["level"] = engine::Value(int32_t{7});
    EXPECT_EQ(record.level, 7);
    // This value needs more than 32 bits, so a narrowing on the way through the indexer would
    // show.
    asBase["firstLaunchTime"] = engine::Value(int64_t{1} << 40);
    EXPECT_EQ(record.firstLaunchTime, int64_t{1} << 40);
    const Vexlo::BaseScriptableObject& constant = record;
    EXPECT_EQ(std::get<bool>(constant["sound"]), false);
    EXPECT_THROW((void)static_cast<engine::Value>(asBase["Version"]), engine::FieldError);
    // A bool is not converted to an integer; the write throws and level keeps its 7.
    EXPECT_THROW(asBase["level"] = engine::Value(true), engine::FieldError);
    EXPECT_EQ(record.level, 7);
}

TEST_F(DataAssets, GameStateResetsWhenUnloaded) {
    const auto root = dataDir() / "assets";
    std::filesystem::create_directories(root);
    std::ofstream(root / "State.asset.json") << R"({"type":"VexloTest.CountingStateSO"})";
    engine::AssetDatabase::setRoot(root);
    // The static counter outlives a test run, so it starts from zero here.
    CountingStateSO::resets = 0;
    (void)engine::AssetDatabase::load<CountingStateSO>("State.asset.json");
    EXPECT_EQ(CountingStateSO::resets, 0);
    engine::AssetDatabase::unloadAll();
    EXPECT_EQ(CountingStateSO::resets, 1);
    engine::AssetDatabase::setRoot(std::nullopt);
}

TEST_F(DataAssets, SmallAssetDefaults) {
    EXPECT_EQ(Vexlo::PipelineChangerSO().pathPipelineAssets, "Assets/ResourceFolder/RenderingPipeline");
    Vexlo::BuildSettingsSO settings;
    engine::overwriteFromJsonText(settings, R"({"BUILD_NUMBER_CHINA":12,"IGNORE_MEDITATION_GLOBAL":["a"],"buildType":1})");
    EXPECT_EQ(settings.BUILD_NUMBER_CHINA, 12);
    EXPECT_EQ(settings.IGNORE_MEDITATION_GLOBAL, std::vector<std::string>{"a"});
    EXPECT_EQ(settings.buildType, Vexlo::BuildSettingsType::CHINA);
    // The order of the reflected fields is checked by its two ends.
    EXPECT_EQ(settings.reflectedType().fields().front().name, "APP_NAME_GLOBAL");
    EXPECT_EQ(settings.reflectedType().fields().back().name, "buildType");
}

}  // namespace
