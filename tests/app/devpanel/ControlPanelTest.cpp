// The developer panel: the three-finger hold, the key chord and the panel's operations.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/devpanel/ControlPanelController.h"
#include "app/scenes/SceneManager.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoading.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Files.h"
#include "persistence/Database.h"
#include "persistence/SaveFileFormat.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vexlo::ControlPanelController;

// Drives a developer panel controller with scripted touches and keys, one frame at a time, over a
// small asset folder written anew for each test. The Main scene's Database lists the same DataSO
// asset that the controller edits, so a change can be followed from the controller to the record,
// the label and the save file. The helpers set the input, count frames or read the save; new input
// counts from the next step(). The tests call step() once before anything else, so that the
// controller's first frame is behind them.
class ControlPanelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto assets = dataDir() / "assets";
        // The folders must exist first: an ofstream creates no directories and would fail without
        // a word.
        std::filesystem::create_directories(assets / "scenes");
        std::filesystem::create_directories(assets / "data");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything loads it.
        std::ofstream(assets / "data" / "DataSO.asset.json") << R"({"type": "DataSO", "fields": {"level": 1}})";
        std::ofstream(assets / "scenes" / "Main.scene.json") << R"({"objects": [
            {"name": "Database", "components": [{"type": "Database", "fields": {"_saveData": [{"asset": "data/DataSO.asset.json"}]}}]},
            {"name": "MainThing"}]})";
        engine::AssetDatabase::setRoot(assets);
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::setSource(input);
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(engine::SceneLoading::current().loadScene("Main"), nullptr);
        // The same path as in the scene's _saveData, so the record changed through the controller
        // is the one the Database saves.
        data = &engine::AssetDatabase::load<DataSO>("data/DataSO.asset.json");

        // Stays open to the end of SetUp, so the controller has its four fields before its
        // lifecycle callbacks run.
        engine::DeferredLifecycle defer(world());
        auto& object = makeObject("ControlPanel");
        panelObject = &makeObject("Panel", &object.transform());
        levelText = &makeObject("Level", &panelObject->transform()).addComponent<engine::Text>();
        toggle = &makeObject("SkipAds", &panelObject->transform()).addComponent<engine::Toggle>();
        controller = &object.addComponent<ControlPanelController>();
        controller->data = data;
        controller->levelText = levelText;
        controller->skipAdstoggle = toggle;
        controller->panel = panelObject;
    }
    void TearDown() override {
        // The asset root and the loaded assets are shared by the whole process; left as they are,
        // they would leak into the next test.
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
    /// Exactly these fingers down from the next frame on: fingers already down slide to their
    /// height, the others land or lift (a finger lifted and landed again would take two frames).
    void fingers(std::initializer_list<float> heights) {
        // Ids follow the order of the list, at x = 100, 150, 200 and so on, so changing the third
        // height slides finger 2 and leaves the others in place.
        int id = 0;
        for (float y : heights) {
            input->touchDown(id, {100.0f + 50.0f * static_cast<float>(id), y});
            ++id;
        }
        // Lifts the ids up to 4 that the list left out. A list of more than five fingers would
        // leave some down on the next call.
        for (; id < 5; ++id) input->touchUp(id);
    }
    /// The record's level as its save file holds it.
    int savedLevel() {
        // Reads the file and not the record in memory, so a level that was changed but not written
        // shows up as a mismatch.
        const engine::Json json = engine::Json::parse(
            Vexlo::SaveFileFormat::read(engine::Files::readAll(Vexlo::BaseDatabase::savePath("DataSO", 0))));
        return json.at("level").get<int>();
    }
    /// Frames until the panel shows or hides; -1 when it does not within `limit`.
    int framesUntilToggle(int limit) {
        // Compared with the state at the call, so it serves for showing and for hiding. A change
        // in the very first step gives 1, not 0.
        const bool before = controller->isPanelShown();
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (controller->isPanelShown() != before) return frame;
        }
        return -1;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    DataSO* data = nullptr;
    engine::SceneObject* panelObject = nullptr;
    engine::Text* levelText = nullptr;
    engine::Toggle* toggle = nullptr;
    ControlPanelController* controller = nullptr;
};

TEST_F(ControlPanelTest, BeforeItsFirstFrameThePanelIsHiddenAndShowsTheLevel) {
    step();
    EXPECT_FALSE(controller->isPanelShown());
    EXPECT_EQ(levelText->text, "Level: 1");
    EXPECT_EQ(controller->check3FingerCounter, 60);
}

TEST_F(ControlPanelTest, ThreeFingersHeldOnTheUpperHalfToggleThePanelEverySixtyFrames) {
    step();
    // Heights count from the bottom of the screen, so 0.75 lies in the upper half.
    const float upper = static_cast<float>(engine::Screen::height()) * 0.75f;
    fingers({upper, upper, upper});
    EXPECT_EQ(framesUntilToggle(100), 60);
    EXPECT_TRUE(controller->isPanelShown());
    // The fingers were not lifted in between: a held gesture starts a new count of 60 after each
    // toggle.
    EXPECT_EQ(framesUntilToggle(100), 60);
    EXPECT_FALSE(controller->isPanelShown());
}

TEST_F(ControlPanelTest, LiftingOrLoweringAFingerRestartsTheCountAndFourFingersNeverCount) {
    step();
    const float upper = static_cast<float>(engine::Screen::height()) * 0.75f;
    const float middle = static_cast<float>(engine::Screen::height()) / 2.0f;
    fingers({upper, upper, upper});
    // One frame short of a toggle. If lifting a finger did not discard these 59 frames, the count
    // below would end at 1.
    step(59);
    fingers({upper, upper});
    step();
    fingers({upper, upper, upper});
    EXPECT_EQ(framesUntilToggle(100), 60);  // counted from the start again
    fingers({upper, upper, upper});
    // Half a hold. Were it kept after the finger drops to the middle, the panel would toggle after
    // 30 more frames instead of 60.
    step(30);
    fingers({upper, upper, middle});  // exactly the middle is not the upper half
    step();
    fingers({upper, upper, upper});
    EXPECT_EQ(framesUntilToggle(100), 60);
    fingers({upper, upper, upper, upper});
    // 200 frames would be enough for three full holds.
    EXPECT_EQ(framesUntilToggle(200), -1);
}

TEST_F(ControlPanelTest, CtrlShiftDTogglesThePanelOnTheDesktop) {
    step();
    input->setKey(engine::KeyCode::LeftControl, true);
    input->setKey(engine::KeyCode::RightShift, true);
    step();
    EXPECT_FALSE(controller->isPanelShown());
    input->setKey(engine::KeyCode::D, true);
    step();
    EXPECT_TRUE(controller->isPanelShown());
    step(5);  // held: no repeat
    EXPECT_TRUE(controller->isPanelShown());
    // The key has to be up for a frame before it can count as pressed again.
    input->setKey(engine::KeyCode::D, false);
    step();
    input->setKey(engine::KeyCode::D, true);
    step();
    EXPECT_FALSE(controller->isPanelShown());
}

TEST_F(ControlPanelTest, RaisingTheLevelShowsItAndSavesAtOnce) {
    step();
    // Set behind the controller's back while the label still says 1: the result 2 + 5 = 7 shows
    // that the record is what gets raised.
    data->level = 2;
    controller->increaseLevel(5);
    EXPECT_EQ(levelText->text, "Level: 7");
    EXPECT_EQ(savedLevel(), 7);
    controller->setSkipAds(true);
    EXPECT_TRUE(data->disableAds);
    controller->increaseGold(100);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(ControlPanelTest, ResettingTheSaveGoesBackToLevelOneAndReloadsTheSceneBehindTheTransition) {
    auto& managerObject = makeObject("SceneManager");
    auto& manager = managerObject.addComponent<Vexlo::SceneManager>();
    step();
    data->level = 9;
    data->version = 4;
    controller->updateData();
    // Both the old and the new scene have a MainThing, so finding one by name proves no reload.
    // This reference turns false when the old object is destroyed.
    const engine::Ref<engine::SceneObject> before(world().findObject("MainThing"));
    controller->resetSave();
    EXPECT_EQ(data->level, 1);
    EXPECT_EQ(data->version, 0);
    EXPECT_EQ(savedLevel(), 1);
    EXPECT_TRUE(manager.isLoading());
    // Waiting for the reads keeps the frame count independent of disk speed, and the limit of 200
    // ends a load that never finishes.
    for (int i = 0; i < 200 && manager.isLoading(); ++i) {
        engine::SceneLoading::current().waitForReads();
        step();
    }
    EXPECT_FALSE(manager.isLoading());
    EXPECT_FALSE(before);  // the old scene's objects are gone
    EXPECT_NE(world().findObject("MainThing"), nullptr);
    EXPECT_TRUE(log().contains("[SceneManager::OnSceneLoaded] Main, Mode: Single"));
}

TEST_F(ControlPanelTest, WithoutASceneManagerHidingReloadsTheSceneAtOnce) {
    step();
    const engine::Ref<engine::SceneObject> before(world().findObject("MainThing"));
    // No step() follows, so the old scene must be gone and the new one built by the time the call
    // returns.
    controller->hidePanel();
    EXPECT_FALSE(before);
    EXPECT_NE(world().findObject("MainThing"), nullptr);
}

}  // namespace
