// Start-up: the initialiser's order of steps, pause and focus, the scene-loaded event, the
// weak-device frame rate, named stopwatches and the platform services they read.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup/ApplicationInitializer.h"
#include "app/startup/Benchmark.h"
#include "app/startup/DeviceManager.h"
#include "app/startup/FrameCounter.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Stopwatch.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/QualitySettings.h"
#include "engine/runtime/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// One list shared by the recording initialisers. It outlives a test, so SetUp empties it.
std::vector<std::string>& steps() {
    static std::vector<std::string> s;
    return s;
}

// Replaces the four start-up steps with notes of their names, so a test sees their order without
// their real work.
class RecordingInitializer : public Vexlo::ApplicationInitializer {
protected:
    void setLanguage() override { steps().push_back("setLanguage"); }
    void setConfigData() override { steps().push_back("setConfigData"); }
    void updateGameData() override { steps().push_back("updateGameData"); }
    void setDatabaseOperations() override { steps().push_back("setDatabaseOperations"); }
};

// Notes the name of each scene it is told about and adds a mark when the sender is the expected
// object, so a single comparison checks both.
class SceneLoadedListener : public engine::Component {
public:
    std::vector<std::string> scenes;
    engine::Object* expectedSender = nullptr;
    void onSceneLoaded(engine::Object* sender, Vexlo::Event<engine::SceneInfo>& e) {
        scenes.push_back(e.data().name + (sender == expectedSender ? " from initialiser" : ""));
    }
};

// Reads the analytics file as one JSON object per line and returns the event names in file order.
// A file that cannot be opened gives an empty list, while a line that is not whole JSON or has no
// event raises an exception and fails the test.
std::vector<std::string> analyticsEvents() {
    std::vector<std::string> events;
    std::ifstream in(engine::LocalAnalytics::file());
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line).at("event"));
    return events;
}

class StartupTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        steps().clear();
        engine::Analytics::setService(nullptr);
        // 25 and 1 differ from the 60 and 0 that start-up sets, so the tests can tell a value that
        // was set from one that was left alone.
        engine::Application::setTargetFrameRate(25);
        engine::QualitySettings::setVSyncCount(1);
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    }
    void TearDown() override {
        engine::SystemInfo::clearSimulation();
        // The benchmark test's clock reads a local variable of that test, so it must not stay
        // installed after the test ends.
        engine::Stopwatch::setClockForTesting(nullptr);
        engine::Application::setTargetFrameRate(60);
        engine::Analytics::setService(nullptr);
        // These settings are static and would carry over into the next test. The visibility test,
        // for one, ends with time stopped.
        engine::Time::setTimeScale(1.0f);
        EngineFixture::TearDown();
    }
};

TEST_F(StartupTest, CreationStartsAnalyticsAndSetsTheFrameRateThenTheStepsRunInOrderBeforeTheFirstFrame) {
    // No frame has run when the next checks are made, so they show what creation does by itself:
    // the frame rate and analytics are set, while the steps and the vertical sync wait for the
    // first frame.
    makeObject("Initializer").addComponent<RecordingInitializer>();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(engine::Analytics::service().started());
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    engine::Application::setTargetFrameRate(30);  // set in between: the first frame sets 60 again
    step();
    EXPECT_TRUE(log().contains("[ApplicationInitializer::applicationDidStart]"));
    EXPECT_EQ(steps(), (std::vector<std::string>{"setLanguage", "setConfigData", "updateGameData", "setDatabaseOperations"}));
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(analyticsEvents(), std::vector<std::string>{"session_start"});
}

TEST_F(StartupTest, ADuplicateInitialiserStartsNothingMore) {
    makeObject("Initializer").addComponent<RecordingInitializer>();
    makeObject("Again").addComponent<RecordingInitializer>();
    step();
    // Four entries, not eight: the second initialiser runs none of the steps, and the analytics
    // file holds a single session_start.
    EXPECT_EQ(steps().size(), 4u);
    EXPECT_EQ(analyticsEvents(), std::vector<std::string>{"session_start"});
}

TEST_F(StartupTest, PauseIsLoggedBothWaysAndOnlyGainingFocusUpdatesTheGameData) {
    makeObject("Initializer").addComponent<RecordingInitializer>();
    step();
    // Drops the four entries from start-up, so what follows comes from focus and quit alone.
    steps().clear();
    engine().notifyPause(true);
    engine().notifyPause(false);
    EXPECT_EQ(log().count("[ApplicationInitializer::OnApplicationPause] pause: True"), 1u);
    EXPECT_EQ(log().count("[ApplicationInitializer::OnApplicationPause] pause: False"), 1u);
    engine().notifyFocus(false);
    EXPECT_TRUE(steps().empty());
    engine().notifyFocus(true);
    EXPECT_EQ(steps(), std::vector<std::string>{"updateGameData"});
    EXPECT_TRUE(log().contains("[ApplicationInitializer::OnApplicationFocus]"));
    engine().quit();
    // The list was not cleared after the focus check, so it still begins with updateGameData.
    // Quitting adds just setDatabaseOperations.
    EXPECT_EQ(steps(), (std::vector<std::string>{"updateGameData", "setDatabaseOperations"}));
}

TEST_F(StartupTest, ALoadedSceneIsLoggedAndSentAsSceneLoaded) {
    const auto assets = dataDir() / "assets";
    std::filesystem::create_directories(assets / "scenes");
    // The document has no name of its own, yet the event reports Level, which is the name the load
    // was asked for.
    std::ofstream(assets / "scenes" / "Level.scene.json") << R"({"objects": [{"name": "Thing"}]})";
    engine::AssetDatabase::setRoot(assets);
    auto& initializer = makeObject("Initializer").addComponent<RecordingInitializer>();
    auto& listenerObject = makeObject("Listener", &initializer.transform());  // persistent with it
    auto& listener = listenerObject.addComponent<SceneLoadedListener>();
    listener.expectedSender = &initializer.sceneObject();  // sends name the sender's object
    Vexlo::Dispatcher::instance()->add<engine::SceneInfo>(
        "SceneLoaded", &listenerObject, Vexlo::EventHandler<engine::SceneInfo>(&listener, &SceneLoadedListener::onSceneLoaded));
    // No frame is stepped before the checks, so the log line, the event and the analytics entry
    // must all come from within this call.
    ASSERT_NE(engine::SceneLoading::current().loadScene("Level", engine::LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log().contains("Loaded scene: Level mode: Additive"));
    EXPECT_EQ(listener.scenes, std::vector<std::string>{"Level from initialiser"});
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"session_start", "scene_loaded"}));
    // This fixture's TearDown leaves the asset root alone, so the test clears it here.
    engine::AssetDatabase::setRoot(std::nullopt);
}

TEST_F(StartupTest, HidingTheGameViewStopsTimeAndShowingItRunsItAgain) {
    auto& initializer = makeObject("Initializer").addComponent<RecordingInitializer>();
    initializer.onGameViewVisibilityChanged(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    initializer.onGameViewVisibilityChanged(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    auto& manager = makeObject("ApplicationManager").addComponent<Vexlo::ApplicationManager>();
    // A rate other than 60 shows that the manager sets it by itself during the first frame.
    engine::Application::setTargetFrameRate(20);
    step();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    manager.onGameViewVisibilityChanged(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

// One simulated device, the three lists it is checked against and the frame rate that must result.
struct DeviceCase {
    const char* model;
    const char* name;
    std::vector<std::string> half, quarter, eighth;
    int expectedRate;
};

class DeviceRuleTest : public StartupTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceRuleTest, AListedDeviceRunsAtThirtyFrames) {
    const DeviceCase& c = GetParam();
    engine::SystemInfo::simulateDevice(c.model, c.name);
    engine::Application::setTargetFrameRate(60);
    auto& device = makeObject("Device").addComponent<Vexlo::DeviceManager>();
    device._halfTextureQualityDeviceList = c.half;
    device._quarterTextureQualityDeviceList = c.quarter;
    device._eighthTextureQualityDeviceList = c.eighth;
    // Clears what creating the objects has logged, so the line count and the first line below
    // belong to initialize.
    log().clear();
    device.initialize();
    EXPECT_EQ(engine::Application::targetFrameRate(), c.expectedRate);
    // The log line carries the model in lower case. The cast to unsigned char is needed because
    // std::tolower is undefined for negative values.
    std::string lowerModel = c.model;
    for (char& ch : lowerModel) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(log().contains("[DeviceManager::setPerformanceAdaptation] 30 FPS Set. Device Model: " + lowerModel),
              c.expectedRate == 30);
    // The device information is logged in both cases, and the 30 FPS line comes second when a list
    // matches.
    EXPECT_EQ(log().lines().size(), c.expectedRate == 30 ? 2u : 1u);
    EXPECT_EQ(log().lines().front().message, Vexlo::DeviceManager::deviceInfoText());
}

// An entry matches as a part of the model or of the device name, whatever its case. "sp-2" is
// found in "Slowphone SP-200", "SLOWPHONE" in the name "Old Slowphone", and "fastphone" in the
// model through the third list. In the last case "slow", "old" and "tiny" occur in neither
// "Fastphone X" nor "Mine", so the rate stays at 60.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceRuleTest,
    ::testing::Values(DeviceCase{"Slowphone SP-200", "Kitchen", {"sp-2"}, {}, {}, 30},
                      DeviceCase{"Fastphone X", "Old Slowphone", {}, {"SLOWPHONE"}, {}, 30},
                      DeviceCase{"Fastphone X", "Mine", {"tablet"}, {"watch"}, {"fastphone"}, 30},
                      DeviceCase{"Fastphone X", "Mine", {}, {}, {}, 60},
                      DeviceCase{"Fastphone X", "Mine", {"slow"}, {"old"}, {"tiny"}, 60}));

TEST_F(StartupTest, TheDeviceInformationListsEachItemOnItsOwnLine) {
    engine::SystemInfo::simulateDevice("Testphone");
    const std::string text = Vexlo::DeviceManager::deviceInfoText();
    // The two heading lines have 19 characters and a line break each, which makes the 40 compared
    // here.
    EXPECT_EQ(text.substr(0, 40), "*******************\n*** Device Info ***\n");
    // A device simulated without a name takes its model as its name.
    EXPECT_NE(text.find("\nDevice Model: Testphone\nDevice Name: Testphone\n"), std::string::npos);
    EXPECT_NE(text.find("\nGraphics Device Type: Null\n"), std::string::npos);
    EXPECT_NE(text.find("\nProcessor Count: " + std::to_string(engine::SystemInfo::device().processorCount) + "\n"),
              std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
}

TEST_F(StartupTest, MachineFilesGiveMemoryAndProcessor) {
    // 16303428 kB divided by 1024 is 15921.3, and the fraction is dropped. A text without the
    // entry gives 0.
    EXPECT_EQ(engine::SystemInfo::parseMemTotalMegabytes("MemTotal:       16303428 kB\nMemFree: 1 kB\n"), 15921);
    EXPECT_EQ(engine::SystemInfo::parseMemTotalMegabytes("nothing"), 0);
    // Two processors are listed, and the name and speed come from the first.
    const auto [name, mhz] = engine::SystemInfo::parseCpuInfo(
        "processor\t: 0\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 2893.202\nprocessor\t: 1\nmodel name\t: Other\n");
    EXPECT_EQ(name, "Example CPU 3000");
    EXPECT_EQ(mhz, 2893);
    EXPECT_GT(engine::SystemInfo::device().processorCount, 0);
    EXPECT_GT(engine::SystemInfo::device().systemMemorySize, 0);
    EXPECT_EQ(engine::SystemInfo::device().deviceUniqueIdentifier.size(), 16u);
}

TEST_F(StartupTest, ABenchmarkLogsSecondsWithTwoDecimalsAndReturnsItsMilliseconds) {
    int64_t now = 0;
    engine::Stopwatch::setClockForTesting([&] { return now; });
    Vexlo::Benchmark::start("load");
    now = 1'534'400'000;  // 1534.4 ms
    // A second start under a running name logs a message and keeps the first start time. Had it
    // started again, the elapsed time below would be 0 and not 1534.
    Vexlo::Benchmark::start("load");
    EXPECT_TRUE(log().contains("[Benchmark::start] Performance watcher with name load already exist."));
    // -1 is a value stop does not give here, so the checks prove that it wrote its result.
    int64_t elapsed = -1;
    Vexlo::Benchmark::stop("load", elapsed);
    EXPECT_EQ(elapsed, 1534);
    // The ticks are the clock's nanoseconds: 1534400000 of them are 1534 whole milliseconds, or
    // 1.53 s with two decimals.
    EXPECT_TRUE(log().contains("[Benchmark::load] Elapsed Time: 1.53s 1534ms tick: 1534400000"));
    EXPECT_FALSE(Vexlo::Benchmark::isRunning("load"));
    log().clear();
    // The name was removed by the first stop, so this one sets the result to 0 and logs nothing.
    Vexlo::Benchmark::stop("load", elapsed);
    EXPECT_EQ(elapsed, 0);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(StartupTest, TheFrameCounterCountsEveryFrame) {
    // The counter is static and keeps its value between tests, so it starts from 0 here.
    Vexlo::FrameCounter::frameCount = 0;
    makeObject("Counter").addComponent<Vexlo::FrameCounter>();
    step(7);
    EXPECT_EQ(Vexlo::FrameCounter::frameCount, 7);
}

TEST_F(StartupTest, LocalAnalyticsKeepsMomentsOnlyAfterItsStart) {
    // Recorded before the start, so it is dropped. The second start below adds no second
    // session_start either.
    engine::Analytics::record("scene_load", {{"scene", "Early"}});
    engine::Analytics::start();
    engine::Analytics::start();
    engine::Analytics::record("scene_load", {{"scene", "Level"}, {"seconds", 0.5}});
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"session_start", "scene_load"}));
    std::ifstream in(engine::LocalAnalytics::file());
    std::string first, second;
    // The first line is the session_start, so the scene is read from the second.
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(nlohmann::json::parse(second).at("scene"), "Level");
}

TEST_F(StartupTest, AnAnalyticsLineThatCannotBeWrittenWholeIsTakenBackAndLogged) {
    engine::Analytics::start();
    const std::string path = engine::LocalAnalytics::file().string();
    const auto before = std::filesystem::file_size(path);
    {
        // The file may grow by ten bytes only: the next line is cut off by the size limit.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit fails with "File too large" instead of
        // ending the process.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tight = saved;
        // Lowers the soft limit alone, because a process without privileges cannot raise its hard
        // limit again.
        tight.rlim_cur = before + 10;
        setrlimit(RLIMIT_FSIZE, &tight);
        engine::Analytics::record("scene_load", {{"scene", "Level"}, {"seconds", 0.5}});
        // The limit covers every file the process writes, so it is lifted before the checks and
        // their output.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // The size is back to what it was, so the bytes that did fit have been removed as well.
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[LocalAnalytics::append] Could not write file '" + path +
                                                              "': File too large; the moment is not kept."));
    // A leftover piece of the cut line would join this one and make analyticsEvents fail to parse
    // it.
    engine::Analytics::record("scene_load", {{"scene", "Next"}});
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"session_start", "scene_load"}));
}

}  // namespace
