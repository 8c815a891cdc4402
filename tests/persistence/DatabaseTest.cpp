/*
 * Runs the save database against real files in the test's data folder. A test writes assets and
 * save files, loads a scene, which sets off the start-up with its version check, migration and
 * loading, and then compares the log, the records in memory and the files on disk. The migration
 * steps share a static call list and a hook, both cleared in SetUp. To start a second time, a test
 * first unloads the assets and the old scene, so that values come from the asset files and the
 * save files again.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/storage/Files.h"
#include "persistence/Database.h"
#include "persistence/SaveFileFormat.h"
#include "tests/support/EngineFixture.h"

namespace {

// The steps are created from a prefab, so a test cannot hand them a list of its own; they report
// through this shared one.
std::vector<std::string>& migrationCalls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Runs during every migration step (tests look at the disk while a migration is under way).
std::function<void(const std::string& fileName)>& duringStep() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

/// Appends its digit to the record's level, so the resulting number shows the order of steps.
std::string appendDigit(const std::string& json, const std::string& fileName, int digit, const std::string& step) {
    migrationCalls().push_back(step + " " + fileName);
    // The hook runs before the step returns its text, so it sees the disk as it is in the middle
    // of a migration.
    if (duringStep()) duringStep()(fileName);
    // Other files are recorded in the call list but pass through unchanged; they have no level to
    // append to.
    if (fileName != "DataSO") return json;
    engine::Json record = engine::Json::parse(json);
    // Level 5 becomes 51 after V101 and 512 after V102. The wrong order would give 521, and a step
    // run twice would leave an extra digit.
    record["level"] = record["level"].get<int>() * 10 + digit;
    return record.dump();
}

}  // namespace

// Migration steps are named V + number and live outside any namespace.
class V100 : public Vexlo::BaseMigration {
public:
    // With a stored version of 100000 this step must be skipped; if it ran, level 5 would turn
    // into 50 before the other steps.
    std::string migration(std::string json, std::string fileName) override { return appendDigit(json, fileName, 0, "V100"); }
    ENGINE_REFLECT(V100, "V100", Vexlo::BaseMigration)
};
ENGINE_REFLECT_DEFINE(V100)
class V101 : public Vexlo::BaseMigration {
public:
    std::string migration(std::string json, std::string fileName) override { return appendDigit(json, fileName, 1, "V101"); }
    ENGINE_REFLECT(V101, "V101", Vexlo::BaseMigration)
};
ENGINE_REFLECT_DEFINE(V101)
class V102 : public Vexlo::BaseMigration {
public:
    std::string migration(std::string json, std::string fileName) override { return appendDigit(json, fileName, 2, "V102"); }
    ENGINE_REFLECT(V102, "V102", Vexlo::BaseMigration)
};
ENGINE_REFLECT_DEFINE(V102)
class VFailing : public Vexlo::BaseMigration {
public:
    // The reflected name, not the class name, is what a prefab refers to, so this step is "V105"
    // there. It does not override migration, so the base version runs and throws a
    // std::logic_error.
    ENGINE_REFLECT(VFailing, "V105", Vexlo::BaseMigration)
};
ENGINE_REFLECT_DEFINE(VFailing)

namespace {

class SettingsSO : public Vexlo::BaseScriptableObject {
public:
    // Three different volumes tell where a value came from: 0 is the type default, 3 the authored
    // asset and 5 the reset.
    int32_t volume = 0;
    void reset() override { volume = 5; }
    ENGINE_REFLECT(SettingsSO, "VexloTest.SettingsSO", Vexlo::BaseScriptableObject, volume)
};
ENGINE_REFLECT_DEFINE(SettingsSO)

constexpr int kCurrentVersion = 102000;

/// While alive, every new file descriptor fails with "Too many open files", as on a busy device.
class NoFreeFileDescriptors {
public:
    NoFreeFileDescriptors() {
        getrlimit(RLIMIT_NOFILE, &_saved);
        rlimit low = _saved;
        // The lower limit keeps the loop below short. Taking the minimum avoids raising a limit
        // that is already under 512.
        low.rlim_cur = std::min<rlim_t>(_saved.rlim_cur, 512);
        setrlimit(RLIMIT_NOFILE, &low);
        // Copies of descriptor 0 are made until dup fails; they are kept so that the destructor
        // can close exactly these.
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) _taken.push_back(fd);
    }
    ~NoFreeFileDescriptors() {
        for (int fd : _taken) ::close(fd);
        setrlimit(RLIMIT_NOFILE, &_saved);
    }

private:
    rlimit _saved{};
    std::vector<int> _taken;
};

/// While alive, files cannot grow past a few bytes, as on a full disk.
class TinyFileSizeLimit {
public:
    TinyFileSizeLimit() {
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit tiny = _saved;
        // Only the soft limit drops. The hard limit stays as it was, so the destructor may raise
        // the soft one again without special rights.
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~TinyFileSizeLimit() {
        // The limit goes back before the signal handler, so there is no moment in which a long
        // write could raise the signal with its old effect.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _saved{};
    void (*_previousHandler)(int) = nullptr;
};

class DatabaseTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up comes first because dataDir() is used just below.
        EngineFixture::SetUp();
        migrationCalls().clear();
        // A hook may hold references to the local variables of the test that set it, so it must
        // not outlast that test.
        duringStep() = nullptr;
        _assets = dataDir() / "assets";
        engine::AssetDatabase::setRoot(_assets);
        // The authored version equals kCurrentVersion, so a record that keeps its authored values
        // counts as up to date.
        writeAsset("data/DataSO.asset.json", R"({"type":"DataSO","fields":{"level":1,"version":102000,"sound":true}})");
        writeAsset("data/Settings.asset.json", R"({"type":"VexloTest.SettingsSO","fields":{"volume":3}})");
        // The steps are listed out of order on purpose: running them as listed would not give the
        // order V101, V102 that the tests expect.
        writeAsset("templates/Migrations.prefab.json", R"({"root":{"name":"Versions","components":[
            {"type":"V102"},{"type":"V100"},{"type":"V101"}]}})");
    }
    void TearDown() override {
        // The simulated crash is a static setting of the file layer; -1 turns it off so that it
        // does not reach the next test.
        engine::Files::simulateCrashAfterBytes(-1);
        duringStep() = nullptr;
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }

    void writeAsset(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((_assets / relative).parent_path());
        std::ofstream(_assets / relative) << text;
    }
    std::string savePath(const std::string& file) const { return (dataDir() / "savedata" / file).string(); }
    // Wraps the JSON in the save file format. Tests that need damaged content use writeRaw, which
    // stores the bytes as given.
    void writeSave(const std::string& file, const std::string& json) { writeRaw(file, Vexlo::SaveFileFormat::write(json)); }
    void writeRaw(const std::string& file, const engine::Bytes& bytes) {
        // Tests put save files in place before a database has run, so the folder may not exist
        // yet.
        std::filesystem::create_directories(dataDir() / "savedata");
        engine::Files::writeAll(savePath(file), bytes);
    }
    std::string readSave(const std::string& file) const {
        return Vexlo::SaveFileFormat::read(engine::Files::readAll(savePath(file)));
    }

    /// Loads a scene holding the database and a migration manager; start-up runs while it loads.
    Database& startDatabase(const std::string& templateMember = R"("_versionPrefab":{"prefab":"templates/Migrations.prefab.json"})") {
        // The position in _saveData becomes part of the file name: the record is entry 0 and is
        // saved as DataSO_0.sdata, the settings are entry 1. The migration manager sits on another
        // object and is linked by its id.
        writeAsset("scenes/Start.scene.json", R"({"objects":[
            {"name":"Database","components":[{"type":"Database","fields":{
                "_saveData":[{"asset":"data/DataSO.asset.json"},{"asset":"data/Settings.asset.json"}],
                "_migrationManager":{"ref":"migrations"}}}]},
            {"name":"Migrations","id":"migrations","components":[{"type":"Vexlo.DBMigrationManager","fields":{)" +
                                                 templateMember + R"(}}]}]})");
        engine::Scene& scene = engine::loadScene("scenes/Start.scene.json");
        for (engine::SceneObject* object : scene.rootObjects())
            if (auto* database = object->getComponent<Database>()) return *database;
        // Throwing ends the test with a clear reason, as there is no database to return a
        // reference to.
        throw std::logic_error("no database in the scene");
    }
    // Tests change a value through this reference and then expect saveGame to write it, so load
    // has to hand out the same object that the database holds.
    DataSO& record() { return engine::AssetDatabase::load<DataSO>("data/DataSO.asset.json"); }
    SettingsSO& settings() { return engine::AssetDatabase::load<SettingsSO>("data/Settings.asset.json"); }
    bool logged(const std::string& line) { return log().contains(line); }

    std::filesystem::path _assets;
};

TEST_F(DatabaseTest, FirstStartResetsAndWritesEveryFile) {
    Database& database = startDatabase();
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "[Database::versionCheck] First Installation."));
    EXPECT_TRUE(logged("[Database::Awake] Database is working on Device Mode."));
    EXPECT_FALSE(logged("[Database::migrateDB] Migration started."));
    EXPECT_EQ(log().count("[BaseDataSO::reset]"), 1u);
    EXPECT_EQ(readSave("DataSO_0.sdata"),
              R"({"level":1,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,"disableHaptic":false,"sound":true})");
    // The 5 comes from reset; the authored 3 would mean that the settings were skipped on a first
    // start.
    EXPECT_EQ(readSave("VexloTest.SettingsSO_1.sdata"), R"({"volume":5})");
    EXPECT_EQ(Vexlo::SingletonDontDestroy<Vexlo::BaseDatabase>::instance(), &database);
    EXPECT_EQ(database.saveData().size(), 2u);

    // A save written after a reset holds version 0, so the next start is a first start again.
    engine::AssetDatabase::unloadAll();
    // Without this, the check for the first installation below would find the line from the first
    // start.
    log().clear();
    // The old scene goes before the new one loads, so two databases do not compete for the
    // singleton.
    world().unloadScene(*world().loadedScenes().front());
    startDatabase();
    EXPECT_TRUE(logged("[Database::versionCheck] First Installation."));
    EXPECT_EQ(record().level, 1);
}

TEST_F(DatabaseTest, StoredVersionEqualOrNewerLoadsWithoutMigration) {
    // The second round stores 103000, a version newer than the program's own.
    for (int stored : {kCurrentVersion, kCurrentVersion + 1000}) {
        writeSave("DataSO_0.sdata", R"({"level":4,"version":)" + std::to_string(stored) + "}");
        writeSave("VexloTest.SettingsSO_1.sdata", R"({"volume":9})");
        startDatabase();
        EXPECT_TRUE(logged("[Database::versionCheck] Version: '102000' Version(Major 3 Digits): '102'")) << stored;
        EXPECT_FALSE(logged("[Database::migrateDB] Migration started."));
        EXPECT_EQ(record().level, 4);
        // A newer stored version is kept as it is and not lowered to 102000.
        EXPECT_EQ(record().version, stored);
        EXPECT_EQ(settings().volume, 9);
        EXPECT_EQ(log().count("[BaseDataSO::reset]"), 0u);
        EXPECT_TRUE(migrationCalls().empty());
        engine::AssetDatabase::unloadAll();
        world().unloadScene(*world().loadedScenes().front());
        log().clear();
    }
}

TEST_F(DatabaseTest, MigrationRunsNewerStepsInOrderOnEveryFile) {
    // 100000 shortens to 100, so the steps above it, V101 and V102, run and V100 does not.
    writeSave("DataSO_0.sdata", R"({"level":5,"version":100000})");
    writeSave("VexloTest.SettingsSO_1.sdata", R"({"volume":8})");
    startDatabase();

    EXPECT_TRUE(logged("[Database::versionCheck] UPDATE NEEDED! From Version 'v100000' To Version: 'v102000' "));
    EXPECT_TRUE(logged("[Database::migrateDB] Migration started."));
    // All steps run on one file before the next file begins. The file name passed to a step is the
    // type name, without the index or the ending.
    EXPECT_EQ(migrationCalls(), (std::vector<std::string>{"V101 DataSO", "V102 DataSO", "V101 VexloTest.SettingsSO",
                                                          "V102 VexloTest.SettingsSO"}));
    EXPECT_TRUE(logged("[DBMigrationManager::migrate] Original Data: '{\"level\":5,\"version\":100000}'"));
    // The text still holds version 100000 after the last step, because the steps do not touch it;
    // the new number is put in afterwards, as the checks on the record below show.
    EXPECT_TRUE(logged("[DBMigrationManager::migrate] Migrated to Version: 'V102' Filename: 'DataSO' Json: "
                       "{\"level\":512,\"version\":100000}"));
    EXPECT_TRUE(logged("[Database::migrateDB] persistent data path: " + savePath("DataSO_0.sdata")));
    EXPECT_TRUE(logged("[DBMigrationManager::release] Released."));
    EXPECT_TRUE(logged("[Database::migrateDB] Total 2 files are updated!"));
    EXPECT_EQ(record().level, 512);
    EXPECT_EQ(record().version, kCurrentVersion);
    EXPECT_EQ(settings().volume, 8);
    EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["version"], kCurrentVersion);
    EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["level"], 512);

    // The template instance goes at the end of the frame.
    EXPECT_NE(world().findObject("Versions"), nullptr);
    step();
    EXPECT_EQ(world().findObject("Versions"), nullptr);
}

TEST_F(DatabaseTest, MigrationWritesEachFileOnceWithTheNewVersion) {
    writeSave("DataSO_0.sdata", R"({"level":5,"version":100000})");
    writeSave("VexloTest.SettingsSO_1.sdata", R"({"volume":8})");
    std::vector<std::string> recordOnDisk;
    duringStep() = [&](const std::string&) { recordOnDisk.push_back(readSave("DataSO_0.sdata")); };
    startDatabase();
    // Until the end every file holds what the player had: a run stopped midway migrates again.
    for (const std::string& seen : recordOnDisk) EXPECT_EQ(seen, R"({"level":5,"version":100000})");
    // Two files times two steps make four calls, so the loop above cannot pass on an empty list.
    EXPECT_EQ(recordOnDisk.size(), 4u);
    const engine::Json record = engine::Json::parse(readSave("DataSO_0.sdata"));
    EXPECT_EQ(record["level"], 512);
    EXPECT_EQ(record["version"], kCurrentVersion);
    EXPECT_EQ(readSave("VexloTest.SettingsSO_1.sdata"), R"({"volume":8})");
}

TEST_F(DatabaseTest, AMigrationStoppedBeforeItsWritesRunsAgainFromTheOldFiles) {
    writeSave("DataSO_0.sdata", R"({"level":5,"version":100000})");
    engine::Files::simulateCrashAfterBytes(0);  // every write is cut off, as by a power cut
    startDatabase();
    // Writes have to work again before the second start, or its result could not reach the disk
    // either.
    engine::Files::simulateCrashAfterBytes(-1);
    EXPECT_EQ(readSave("DataSO_0.sdata"), R"({"level":5,"version":100000})");

    engine::AssetDatabase::unloadAll();
    world().unloadScene(*world().loadedScenes().front());
    // Cleared so that front() below belongs to the second run.
    migrationCalls().clear();
    startDatabase();
    EXPECT_EQ(migrationCalls().front(), "V101 DataSO");
    EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["level"], 512);  // migrated once, not twice
}

TEST_F(DatabaseTest, AFileThatCannotBeReadStaysAndIsNeverWrittenOver) {
    // A save file whose reads fail with an I/O error, as on a failing card: a link to this
    // process's own memory file, which opens but cannot be read from its start.
    std::filesystem::create_directories(dataDir() / "savedata");
    std::filesystem::create_symlink("/proc/self/mem", savePath("DataSO_0.sdata"));
    Database& database = startDatabase();
    EXPECT_TRUE(log().contains(engine::LogLevel::Error,
                               "[Database::loadGame] Could not read file '" + savePath("DataSO_0.sdata") +
                                   "': Input/output error. The file is left as it is and will not be saved during "
                                   "this run."));
    EXPECT_FALSE(log().containsFragment("Could not find file"));
    // A failed read says nothing about the content, so the file is not renamed as a damaged one
    // would be.
    EXPECT_FALSE(engine::Files::exists(savePath("DataSO_0.sdata.corrupt")));
    EXPECT_EQ(record().level, 1);  // the reset values, in memory only

    // The record now differs from what was loaded, so saveGame has something to write and must
    // still skip this file.
    record().level = 3;
    database.saveGame();
    EXPECT_TRUE(std::filesystem::is_symlink(savePath("DataSO_0.sdata")));  // not replaced
    EXPECT_EQ(std::filesystem::read_symlink(savePath("DataSO_0.sdata")), "/proc/self/mem");
    // The 3 is the authored volume: the missing settings file did not set off a reset, which would
    // have given 5.
    EXPECT_EQ(readSave("VexloTest.SettingsSO_1.sdata"), R"({"volume":3})");  // the others are saved
}

TEST_F(DatabaseTest, AFileThatCannotBeOpenedSaysWhy) {
    // No free file descriptor: only the file layer is exercised here, because the sanitizers
    // themselves need descriptors for their checks.
    writeSave("DataSO_0.sdata", R"({"level":42})");
    std::exception_ptr failure;
    {
        const NoFreeFileDescriptors busy;
        try {
            (void)engine::Files::readAll(savePath("DataSO_0.sdata"));
        } catch (...) {
            failure = std::current_exception();  // looked at once descriptors are free again
        }
    }
    // The text stays empty if nothing was thrown, and the comparison at the end then fails.
    std::string message;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const engine::FileError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Could not open file '" + savePath("DataSO_0.sdata") + "': Too many open files");
}

TEST_F(DatabaseTest, AFailedSaveLogsTheFileAndTheReasonAndLeavesNoTemporaryFile) {
    Database& database = startDatabase();
    const std::string record = savePath("DataSO_0.sdata");
    struct Case {
        const char* label;
        std::function<void()> breakIt;
        std::function<void()> repair;
        std::string reason;
        // How many of the two save files the fault hits: 2 when it concerns the folder or the
        // whole process, 1 when it concerns the record's path alone.
        size_t failingFiles;
    };
    const std::filesystem::path folder = dataDir() / "savedata";
    // Declared outside the lambdas so that the limit set by breakIt lasts through saveGame until
    // repair removes it.
    std::unique_ptr<TinyFileSizeLimit> limit;
    const Case cases[] = {
        {"savedata is a file",
         [&] {
             std::filesystem::remove_all(folder);
             std::ofstream(folder) << "x";
         },
         [&] { std::filesystem::remove(folder); }, "Could not create directory '" + folder.string() + "/'", 2},
        {"the save path is a folder",
         [&] {
             // The file has to go first, since a folder cannot be created where a regular file
             // stands.
             std::filesystem::remove(record);
             std::filesystem::create_directories(record);
         },
         [&] { std::filesystem::remove_all(record); }, "Could not replace file '" + record + "': Is a directory", 1},
        {"the disk is full", [&] { limit = std::make_unique<TinyFileSizeLimit>(); }, [&] { limit.reset(); },
         "Could not write file '" + record + ".tmp': File too large", 2},
    };
    for (const Case& c : cases) {
        c.breakIt();
        log().clear();
        database.saveGame();
        // Repaired before the checks, because the size limit holds for the whole process and would
        // also hit files written while reporting.
        c.repair();
        EXPECT_EQ(log().count(engine::LogLevel::Error), c.failingFiles) << c.label;  // one line a file
        EXPECT_TRUE(log().containsFragment("[Database::saveGame] Could not save '" + record + "': " + c.reason)) << c.label;
        EXPECT_FALSE(engine::Files::exists(record + ".tmp")) << c.label;
        // The log is not cleared before this second save, so an unchanged count means that it
        // added no error.
        database.saveGame();
        EXPECT_EQ(log().count(engine::LogLevel::Error), c.failingFiles) << c.label;  // works again once repaired
    }
}

TEST_F(DatabaseTest, MissingFileDuringMigrationIsLoggedAndWrittenAfterwards) {
    writeSave("DataSO_0.sdata", R"({"level":5,"version":100000})");
    startDatabase();
    EXPECT_TRUE(log().containsFragment("[Database::migrateDB] Error: engine::FileError: Could not find file '" +
                                       savePath("VexloTest.SettingsSO_1.sdata")));
    EXPECT_EQ(log().count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(record().level, 512);
    // With no file to load, the settings keep their authored 3, and the run still writes a file
    // for them.
    EXPECT_EQ(readSave("VexloTest.SettingsSO_1.sdata"), R"({"volume":3})");
}

TEST_F(DatabaseTest, FailingStepLeavesThatFileAndTheRunGoesOn) {
    // Replaces the template from SetUp, so V105 is the one step and each file meets it first.
    writeAsset("templates/Migrations.prefab.json", R"({"root":{"name":"Versions","components":[{"type":"V105"}]}})");
    writeSave("DataSO_0.sdata", R"({"level":5,"version":100000})");
    writeSave("VexloTest.SettingsSO_1.sdata", R"({"volume":8})");
    startDatabase();
    // One error for each file: the failure on the record does not stop the work on the settings.
    EXPECT_EQ(log().count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log().containsFragment("[Database::migrateDB] Error: std::logic_error: [BaseMigration::migration] V105"));
    // The level is the stored 5, as the failed step gave no new text, yet the version is raised
    // all the same.
    EXPECT_EQ(record().level, 5);
    EXPECT_EQ(record().version, kCurrentVersion);
    // The total counts both files although the step failed on each.
    EXPECT_TRUE(logged("[Database::migrateDB] Total 2 files are updated!"));
}

TEST_F(DatabaseTest, EmptyRecordFileReadsAsVersionZero) {
    writeRaw("DataSO_0.sdata", {});
    Database& database = startDatabase();
    // An empty file is reported as information, not as an error, and leads to a first
    // installation.
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "[Database::getPreviousVersionNumber] file.Length = 0 "));
    EXPECT_TRUE(logged("[Database::versionCheck] First Installation."));
    EXPECT_EQ(database.getPreviousVersionNumber(), 0);
}

TEST_F(DatabaseTest, SingleMemberFileOverwritesOnlyThatField) {
    writeSave("DataSO_0.sdata", R"({"level":7})");
    startDatabase();
    EXPECT_EQ(record().level, 7);
    EXPECT_EQ(record().version, kCurrentVersion);  // authored value kept
    EXPECT_TRUE(record().sound);
    EXPECT_EQ(settings().volume, 3);
    // The stored text has no version, but that must not be taken for version 0, which would reset
    // the record and lose level 7.
    EXPECT_EQ(log().count("[BaseDataSO::reset]"), 0u);
}

TEST_F(DatabaseTest, UnreadableFileIsSetAsideAndValuesKept) {
    struct Case {
        const char* label;
        engine::Bytes bytes;
    };
    // The first two cases are broken as save files; the last two are sound save files whose
    // content is a value of the wrong kind or no JSON at all.
    engine::Bytes truncated = Vexlo::SaveFileFormat::write(R"({"level":9,"version":101000})");
    truncated.resize(truncated.size() - 5);
    engine::Bytes wrongJson = Vexlo::SaveFileFormat::write(R"({"level":"nine"})");
    engine::Bytes notJson = Vexlo::SaveFileFormat::write("level=9");
    const Case cases[] = {{"truncated", truncated},
                          {"garbage", {'n', 'o', 'n', 's', 'e', 'n', 's', 'e'}},
                          {"wrong kind", wrongJson},
                          {"not json", notJson}};
    for (const Case& c : cases) {
        writeRaw("DataSO_0.sdata", c.bytes);
        writeSave("VexloTest.SettingsSO_1.sdata", R"({"volume":8})");
        Database& database = startDatabase();
        EXPECT_TRUE(log().containsFragment("[Database::loadGame] Could not read '" + savePath("DataSO_0.sdata") + "': "))
            << c.label;
        EXPECT_FALSE(engine::Files::exists(savePath("DataSO_0.sdata"))) << c.label;
        // The bytes set aside must equal the original ones, so nothing of the player's file is
        // lost.
        EXPECT_EQ(engine::Files::readAll(savePath("DataSO_0.sdata.corrupt")), c.bytes) << c.label;
        EXPECT_EQ(record().level, 1) << c.label;
        EXPECT_EQ(record().version, kCurrentVersion) << c.label;
        // The damage stays with one file; the settings load their stored 8.
        EXPECT_EQ(settings().volume, 8) << c.label;

        // A later save writes a new file and leaves the set-aside one alone.
        database.saveGame();
        EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["level"], 1);
        EXPECT_EQ(engine::Files::readAll(savePath("DataSO_0.sdata.corrupt")), c.bytes);

        // A second unreadable file does not replace the first one set aside.
        engine::AssetDatabase::unloadAll();
        world().unloadScene(*world().loadedScenes().front());
        writeRaw("DataSO_0.sdata", {'x'});
        startDatabase();
        EXPECT_EQ(engine::Files::readAll(savePath("DataSO_0.sdata.corrupt")), c.bytes);
        // The name .corrupt is taken, so the second file gets a number added.
        EXPECT_EQ(engine::Files::readAll(savePath("DataSO_0.sdata.corrupt.1")), engine::Bytes{'x'});

        engine::AssetDatabase::unloadAll();
        world().unloadScene(*world().loadedScenes().front());
        // Without an empty folder, the next case would find the set-aside names in use and its
        // check of .corrupt would see the bytes of this round.
        std::filesystem::remove_all(dataDir() / "savedata");
        log().clear();
    }
}

TEST_F(DatabaseTest, InterruptedSaveLeavesTheOldFile) {
    Database& database = startDatabase();
    const std::string before = readSave("DataSO_0.sdata");
    record().level = 30;
    // Twenty bytes let the write begin but not finish, unlike the limit of 0 used for the stopped
    // migration.
    engine::Files::simulateCrashAfterBytes(20);
    database.saveGame();
    EXPECT_EQ(readSave("DataSO_0.sdata"), before);
    engine::Files::simulateCrashAfterBytes(-1);
    // The failed save left the 30 in memory, so saving again is enough to store it.
    database.saveGame();
    EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["level"], 30);
}

TEST_F(DatabaseTest, ResetPutsBackStartValuesAndSaves) {
    writeSave("DataSO_0.sdata", R"({"level":6,"version":102000})");
    Database& database = startDatabase();
    EXPECT_EQ(record().level, 6);
    database.reset();
    EXPECT_EQ(record().level, 1);
    // Reset puts the version to 0 as well, so the file no longer holds the 102000 it was loaded
    // with.
    EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["version"], 0);
    EXPECT_EQ(readSave("VexloTest.SettingsSO_1.sdata"), R"({"volume":5})");
}

TEST_F(DatabaseTest, QuittingWritesWhatChangedInMemorySinceTheLastSave) {
    writeSave("DataSO_0.sdata", R"({"level":6,"version":102000})");
    startDatabase();
    record().level = 8;
    settings().volume = 9;
    // No saveGame call comes before this; quitting alone has to write both files.
    engine().quit();
    EXPECT_EQ(engine::Json::parse(readSave("DataSO_0.sdata"))["level"], 8);
    EXPECT_EQ(readSave("VexloTest.SettingsSO_1.sdata"), R"({"volume":9})");
    // The singleton must be empty after quitting, so that later code does not reach a database
    // that is gone.
    EXPECT_EQ(Vexlo::SingletonDontDestroy<Vexlo::BaseDatabase>::instance(), nullptr);
}

TEST_F(DatabaseTest, FirstSavedAssetMustBeTheRecord) {
    // The list holds the settings alone, so the first entry is of the wrong type. Loading the
    // scene still succeeds; the error comes when the record is asked for.
    writeAsset("scenes/Odd.scene.json", R"({"objects":[{"name":"Database","components":[{"type":"Database",
        "fields":{"_saveData":[{"asset":"data/Settings.asset.json"}]}}]}]})");
    engine::Scene& scene = engine::loadScene("scenes/Odd.scene.json");
    auto& database = *scene.rootObjects().front()->getComponent<Database>();
    const std::string message = "[Database::getDatabaseSO] DataSO could not be found!";
    // Fails when the call returns normally. An exception of another type is not caught here and
    // fails the test by itself.
    auto expectRaise = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    };
    expectRaise([&] { (void)database.getDatabaseSO(); });
    expectRaise([&] { (void)database.getDBVersion(); });
    expectRaise([&] { database.setDBVersion(3); });
}

TEST(DBMigrationManager, ThreeDigitKeys) {
    // The first three digits count, whatever the length: 1234567 gives 123 and 1002 gives 100.
    // Shorter numbers are filled with zeros on the right, so 25 becomes 250 and 1 becomes 100.
    const std::pair<int, int> cases[] = {{100000, 100}, {101250, 101}, {1002, 100}, {25, 250}, {1, 100}, {1234567, 123}};
    for (auto [version, key] : cases) EXPECT_EQ(Vexlo::DBMigrationManager::bringThreeDigitsVersion(version), key) << version;
}

TEST_F(DatabaseTest, StepsCompareByNumberAndConvertNumbers) {
    engine::SceneObject& holder = makeObject("Steps");
    auto& v100 = holder.addComponent<V100>();
    auto& v102 = holder.addComponent<V102>();
    EXPECT_EQ(v100.CompareTo(v102), -1);
    EXPECT_EQ(v102.CompareTo(v100), 1);
    EXPECT_EQ(v100.CompareTo(v100), 0);
    // The text is the name of the scene object that holds the step, not the name of the step's
    // type.
    EXPECT_EQ(v100.ToString(), "Steps");
    EXPECT_EQ(Vexlo::BaseMigration::ToDouble(engine::Json(3)), 3.0);
    // A number written as a string converts too, while text that is not a number throws.
    EXPECT_EQ(Vexlo::BaseMigration::ToDouble(engine::Json("2.5")), 2.5);
    EXPECT_THROW((void)Vexlo::BaseMigration::ToDouble(engine::Json("x")), std::invalid_argument);
}

}  // namespace
