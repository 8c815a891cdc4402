// The game screen in a scene document with the real level flow: the label, the layouts, and the
// next and retry buttons going through the game manager back to LEVEL_LOADED.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/World.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/shared/Events.h"
#include "tests/support/EngineFixture.h"
#include "localization/Localization.h"
#include "ui/game/ResultCard.h"
#include "ui/game/UIGameMenuCanvas.h"

namespace {

using engine::SceneObject;

// The refs are resolved through the ids: GameManager finds the level manager and the generator on
// its own object, "managers", and the canvas finds its parts among its children. Both buttons
// measure 200 by 100 and sit at x -300 and 300, which the tests tap at 540 - 300 and 540 + 300
// with y 960. Joystick and Map start inactive, so seeing them active means that a match has begun.
const char* const kScene = R"({"name":"Game","objects":[
  {"name":"Dispatcher","components":[{"type":"Vexlo.Dispatcher"}]},
  {"name":"UI","tag":"UIParentTag"},
  {"name":"Menus","id":"menus","components":[{"type":"Vexlo.UIManager"}]},
  {"name":"State","tag":"State","components":[{"type":"NightController","fields":{"totalEnemy":3}}]},
  {"name":"Graves","tag":"GraveParent"},
  {"name":"Managers","id":"managers","components":[
     {"type":"GameManager","fields":{"_uiManager":{"ref":"menus"},"_levelManager":{"ref":"managers"},
                                     "_levelGenerator":{"ref":"managers"}}},
     {"type":"LevelManager","fields":{"_levels":[{"asset":"data/LevelA.asset.json"},{"asset":"data/LevelB.asset.json"}],
                                      "_dataSO":{"asset":"data/DataSO.asset.json"}}},
     {"type":"LevelGenerator"}]},
  {"name":"GameCanvas","transform":{"type":"engine.RectTransform"},
   "components":[{"type":"engine.Canvas"},
     {"type":"UIGameMenuCanvas","fields":{"_type":1,"_levelText":{"ref":"label"},"_levelFailure":{"ref":"failure"},
        "_levelSuccess":{"ref":"success"},"_retryBtn":{"ref":"retry"},"_nextBtn":{"ref":"next"},
        "_tutorial":{"ref":"tutorial"},"_joystick":{"ref":"joystick"},"_map":{"ref":"map"}}}],
   "children":[
     {"name":"Panel","transform":{"type":"engine.RectTransform"}},
     {"name":"Label","id":"label","transform":{"type":"engine.RectTransform"},"components":[{"type":"engine.Text"}]},
     {"name":"Failure","id":"failure","transform":{"type":"engine.RectTransform"},"components":[{"type":"engine.Image"}]},
     {"name":"Success","id":"success","transform":{"type":"engine.RectTransform"},"components":[{"type":"engine.Image"}]},
     {"name":"Retry","id":"retry","transform":{"type":"engine.RectTransform",
        "fields":{"_sizeDelta":{"x":200,"y":100}},"position":{"x":-300,"y":0,"z":0}},
      "components":[{"type":"engine.Image"},{"type":"engine.Button"}]},
     {"name":"Next","id":"next","transform":{"type":"engine.RectTransform",
        "fields":{"_sizeDelta":{"x":200,"y":100}},"position":{"x":300,"y":0,"z":0}},
      "components":[{"type":"engine.Image"},{"type":"engine.Button"}]},
     {"name":"Tutorial","id":"tutorial","transform":{"type":"engine.RectTransform"},
      "components":[{"type":"engine.CanvasGroup"},{"type":"UITutorial","fields":{"_joystick":{"ref":"joystick"},"_map":{"ref":"map"}}}]},
     {"name":"Joystick","id":"joystick","active":false,"transform":{"type":"engine.RectTransform"}},
     {"name":"Map","id":"map","active":false,"transform":{"type":"engine.RectTransform"}}]}
]})";

/// Counts GAME_STARTED.
class StartCounter : public engine::Component {
public:
    int starts = 0;
    void onEnable() override {
        // Registered when the component is enabled, so the dispatcher must already be in the world
        // by then.
        Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Events::GAME_STARTED,
                                                             {this, &StartCounter::onStart});
    }
    void onStart(engine::Object*, Vexlo::Event<engine::Object*>&) { ++starts; }
};

class GameMenuTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::registerType<Vexlo::Dispatcher>("Vexlo.Dispatcher");
        // The scripted source is in place before the scene loads, so no frame of the test reads
        // real input.
        engine::Input::setSource(input);
        _assets = dataDir() / "assets";
        // The asset paths in the scene are relative to this root. It has to be set, and the files
        // below written, before loadScene asks for them.
        engine::AssetDatabase::setRoot(_assets);
        // Each level needs two files: a prefab with a Level component and a LevelSO record
        // pointing at that prefab.
        for (const char* name : {"A", "B"}) {
            write(std::string("templates/Level") + name + ".prefab.json",
                  std::string(R"({"root":{"name":"Level)") + name + R"(","components":[{"type":"Level"}]}})");
            write(std::string("data/Level") + name + ".asset.json",
                  std::string(R"({"type":"LevelSO","fields":{"levelPrefab":{"prefab":"templates/Level)") + name +
                      R"(.prefab.json"}}})");
        }
        // The saved level 3 is above the number of entries in _levels, so the label has to follow
        // the saved number and not a place in the list.
        write("data/DataSO.asset.json", R"({"type":"DataSO","fields":{"level":3}})");
        write("scenes/Game.scene.json", kScene);
        engine::loadScene("scenes/Game.scene.json");
        // Created after the scene, because the scene brings the dispatcher that the counter
        // registers with.
        counter = &makeObject("Counter").addComponent<StartCounter>();
        canvas = world().findObjectOfType<UIGameMenuCanvas>(true);
        step();  // the game manager starts: menus, level, LEVEL_LOADED
    }
    void TearDown() override {
        // Assets go first, while the engine is alive. The root is static state that would
        // otherwise still name this test's folder, which the base TearDown deletes.
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((_assets / relative).parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(_assets / relative) << text;
    }

    // Looks the name up below the canvas. The result is used unchecked, so the name must exist in
    // kScene.
    SceneObject& object(const std::string& name) { return canvas->sceneObject().transform().find(name)->sceneObject(); }
    bool on(const std::string& name) { return object(name).activeSelf(); }
    std::string label() { return object("Label").getComponent<engine::Text>()->text; }

    // Sends a level event as the game would, with a null payload. The counter serves as the sender
    // because it is a component at hand in this world.
    void send(const char* name) {
        Vexlo::Event<engine::Object*> e(name, nullptr);
        Vexlo::VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(counter), e);
    }
    // Press and release each get a frame of their own; without the step between them, both would
    // fall into the same frame.
    void tap(engine::Vector2 at) {
        input->touchDown(0, at);
        step();
        input->touchUp(0);
        step();
    }
    // Touches a point away from both buttons, which span y 910 to 1010, and then runs 40 frames,
    // about 0.67 s, by which time the joystick and the map have replaced the tutorial.
    void startMatch() {
        tap({540, 1500});
        step(40);
    }

    // Shared with engine::Input, while the test keeps this handle to feed in touches.
    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    StartCounter* counter = nullptr;
    UIGameMenuCanvas* canvas = nullptr;

private:
    std::filesystem::path _assets;
};

TEST_F(GameMenuTest, ALoadedLevelShowsItsNumberAndTheStartLayout) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->sceneObject().activeSelf()) << "the game manager's menu initialisation shows it";
    EXPECT_EQ(label(), "Level 3");
    for (const char* name : {"Failure", "Success", "Retry", "Next", "Map", "Joystick"}) EXPECT_FALSE(on(name)) << name;
    EXPECT_TRUE(canvas->_tutorial->isAvailable());

    startMatch();
    EXPECT_EQ(counter->starts, 1);
    EXPECT_TRUE(on("Joystick"));
    EXPECT_TRUE(on("Map"));
}

TEST_F(GameMenuTest, ResultLayoutsReapplyAndTheLatestWins) {
    // Starting a match first turns Joystick and Map on, so the checks below show that a result
    // really hides them.
    startMatch();
    send(Events::LEVEL_COMPLETED);
    EXPECT_TRUE(on("Success"));
    EXPECT_TRUE(on("Next"));
    EXPECT_FALSE(on("Retry"));
    EXPECT_FALSE(on("Failure"));
    EXPECT_FALSE(on("Map"));
    EXPECT_FALSE(on("Joystick"));
    // The same event again must leave the layout as it is; switching the parts over instead of
    // setting them would hide Success here.
    send(Events::LEVEL_COMPLETED);
    EXPECT_TRUE(on("Success"));

    // No LEVEL_LOADED comes in between, so the failure layout itself has to take down the success
    // parts.
    send(Events::LEVEL_FAILED);
    EXPECT_TRUE(on("Failure"));
    EXPECT_TRUE(on("Retry"));
    EXPECT_FALSE(on("Success"));
    EXPECT_FALSE(on("Next"));

    send(Events::LEVEL_LOADED);
    for (const char* name : {"Failure", "Success", "Retry", "Next", "Map", "Joystick"}) EXPECT_FALSE(on(name)) << name;
}

TEST_F(GameMenuTest, NextAndRetryButtonsGoThroughTheGameManager) {
    startMatch();
    send(Events::LEVEL_COMPLETED);
    // x 840 is the middle of the button, which spans 740 to 940. It can be hit only because
    // LEVEL_COMPLETED has just shown it.
    tap({540 + 300, 960});  // the next button
    step();
    EXPECT_EQ(label(), "Level 4") << "next level: the saved number plus one";
    EXPECT_FALSE(on("Next")) << "LEVEL_LOADED brought back the start layout";
    EXPECT_TRUE(canvas->_tutorial->isAvailable());

    // A second start is possible only if the new level made the tutorial ready again, which the
    // count of 2 confirms.
    startMatch();
    EXPECT_EQ(counter->starts, 2);
    send(Events::LEVEL_FAILED);
    tap({540 - 300, 960});  // the retry button
    step();
    // The number is 4 from the step before, so a retry that advanced would show 5 and one that
    // fell back to the authored record would show 3.
    EXPECT_EQ(label(), "Level 4") << "a retry keeps the number";
    EXPECT_FALSE(on("Retry"));
}

TEST_F(GameMenuTest, ADisabledCanvasMissesTheEventsAndDoesNotCatchUp) {
    canvas->setEnabled(false);
    // Both parts are hidden from the start, so if they are still hidden after enabling, the event
    // was neither handled while disabled nor replayed later.
    send(Events::LEVEL_FAILED);
    canvas->setEnabled(true);
    EXPECT_FALSE(on("Failure"));
    EXPECT_FALSE(on("Retry"));
}

}  // namespace

namespace {

TEST(ResultCardText, ThePlaceAndThePlayersTakeTheirPlacesInTheSentence) {
    // The tables are static state, so one loaded earlier in the same process could change the
    // sentence.
    Vexlo::Localization::reset();  // no tables: the key is the English sentence
    // Two different numbers show that the place comes first and the player count second.
    EXPECT_EQ(ResultCard::placeText(4, 12), "Place 4 of 12");
    EXPECT_EQ(ResultCard::placeText(2, 2), "Place 2 of 2");
}

}  // namespace
