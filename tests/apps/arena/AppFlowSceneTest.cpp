// The start scene's application flow: labels in the chosen language, the persistent scene manager
// with its agent, the developer panel reloading behind the transition, and the hint that shows
// once after the third level, remembered across runs.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/devpanel/ControlPanelController.h"
#include "app/scenes/SceneManager.h"
#include "apps/arena/StartScene.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoading.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLocale.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/SdlInputSource.h"
#include "game/shared/Events.h"
#include "localization/Localization.h"
#include "persistence/BaseDataSO.h"
#include "tests/support/EngineFixture.h"
#include "ui/popup/Popup.h"

namespace {

// Loads the real start scene in each test and undoes the language choice, the localization and the
// loaded assets afterwards, since these are reached through static calls and would outlast the
// world.
class AppFlowSceneTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        (void)engine::SystemLocale::setOverride("");
        Vexlo::Localization::reset();
        engine::AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }
    // Searches the object and then its children depth first, and returns the first match or null.
    // It does not look at whether an object is active, so hidden panels are found too.
    static engine::SceneObject* findAnywhere(engine::SceneObject& object, const std::string& name) {
        if (object.name() == name) return &object;
        for (size_t i = 0; i < object.childCount(); ++i)
            if (auto* found = findAnywhere(*object.childAt(i), name)) return found;
        return nullptr;
    }
    /// The text of the first label under the object of that name once the object is shown
    /// (hidden panels localize their labels when they first show).
    std::string labelOf(const std::string& objectName) {
        engine::SceneObject* object = nullptr;
        for (engine::Scene* scene : world().loadedScenes())
            for (engine::SceneObject* root : scene->rootObjects())
                if (!object) object = findAnywhere(*root, objectName);
        // A missing object or label gives a text in angle brackets, so a failed comparison shows
        // what was not found.
        if (!object) return "<no " + objectName + ">";
        // The object stays active after the call, which later checks in the same test will see.
        object->setActive(true);
        step();
        if (auto* text = object->getComponentInChildren<engine::Text>(true)) return text->text;
        return "<no label>";
    }
    // Stores the level in the loaded DataSO before sending the event. The event carries a null
    // object and no level, so handlers must find the new number already in the data.
    void levelEnds(int level) {
        engine::AssetDatabase::load<DataSO>("data/DataSO.asset.json").level = level;
        Vexlo::Event<engine::Object*> e(Events::LEVEL_COMPLETED, nullptr);
        Vexlo::Dispatcher::instance()->dispatch<engine::Object*>(&Vexlo::Dispatcher::instance()->sceneObject(), e, false);
    }
    // Looks at the popup's own active flag; a popup that is not found counts as not shown.
    bool hintShown() {
        engine::SceneObject* popup = world().findObject("HintPopup");
        return popup && popup->activeSelf();
    }
};

TEST_F(AppFlowSceneTest, WithGermanChosenTheMenuLabelsAreGerman) {
    // Chosen before the scene loads, so that the labels are localized with it from the start.
    ASSERT_TRUE(engine::SystemLocale::setOverride("de-DE"));
    arena::loadStartScene(world());
    step();
    EXPECT_EQ(Vexlo::Localization::countryCode(), "de-DE");
    EXPECT_EQ(labelOf("RetryButton"), "Nochmal");
    EXPECT_EQ(labelOf("NextButton"), "Weiter");
    EXPECT_EQ(labelOf("LevelCompleted"), "Gewonnen");
    EXPECT_EQ(labelOf("Hint"), "Tippen zum Spielen");
    EXPECT_EQ(Vexlo::Localization::localized("Level"), "Stufe");
    step(5);
    // rfind with position 0 tests whether the text begins with "Stufe ", which leaves the level
    // number open.
    EXPECT_EQ(labelOf("LevelLabel").rfind("Stufe ", 0), 0u) << labelOf("LevelLabel");  // set by the game menu
}

TEST_F(AppFlowSceneTest, AnUnknownLanguageKeepsTheAuthoredEnglish) {
    // The override is accepted even though the labels have no such language, and they keep the
    // text written in the scene.
    ASSERT_TRUE(engine::SystemLocale::setOverride("ja-JP"));
    arena::loadStartScene(world());
    step();
    EXPECT_EQ(labelOf("RetryButton"), "Retry");
    EXPECT_EQ(labelOf("LevelFailed"), "Eliminated");
}

TEST_F(AppFlowSceneTest, TheDeveloperPanelReloadsTheSceneBehindTheTransition) {
    arena::loadStartScene(world());
    step();
    auto* manager = Vexlo::SceneManager::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->transitionAgent(), nullptr);
    auto* panel = world().findObjectOfType<Vexlo::ControlPanelController>();
    ASSERT_NE(panel, nullptr);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show after
    // the reload.
    const engine::Ref<engine::Object> oldPanel(panel);
    // Hiding the panel is what starts the reload, so the manager is loading as soon as the call
    // returns.
    panel->hidePanel();
    EXPECT_TRUE(manager->isLoading());
    // The limit of 300 frames turns a load that never ends into a failed check and not a hanging
    // test.
    for (int i = 0; i < 300 && manager->isLoading(); ++i) {
        engine::SceneLoading::current().waitForReads();
        step();
    }
    EXPECT_FALSE(manager->isLoading());
    EXPECT_FALSE(oldPanel);
    EXPECT_NE(world().findObjectOfType<Vexlo::ControlPanelController>(), nullptr);
    EXPECT_EQ(Vexlo::SceneManager::instance(), manager);  // persistent: not duplicated by the reload
    EXPECT_TRUE(log().containsFragment("[SceneManager::onSceneLoadingComplete] Scenename: Main Load Cost: "));
}

TEST_F(AppFlowSceneTest, TheHintShowsOnceAfterTheThirdLevel) {
    arena::loadStartScene(world());
    step();
    // Two levels end before the frame is stepped, and neither may bring up the hint.
    levelEnds(1);
    levelEnds(2);
    step();
    EXPECT_FALSE(hintShown());
    levelEnds(3);
    step();
    EXPECT_TRUE(hintShown());
}

TEST_F(AppFlowSceneTest, TheShownHintIsRememberedByTheNextRun) {
    arena::loadStartScene(world());
    step();
    levelEnds(3);
    step();
    ASSERT_TRUE(hintShown());
    // A second run of the game in the same data folder.
    engine::SceneLoading::current().loadSceneOrThrow(arena::kStartSceneName);
    // The reload stands for the new run, so what keeps the hint hidden has to outlive it.
    step(2);
    levelEnds(4);
    step();
    EXPECT_FALSE(hintShown());
}

namespace window_events {

// Sets the type and the scan code and leaves the rest zero. The event carries no modifier state,
// so a chord has to be recognised from the separate key events.
SDL_Event keyEvent(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Takes a point measured from the bottom, as the engine does. On a screen 600 high, y = 150
// becomes 450 in the event.
SDL_Event click(bool down, const engine::Vector2& screenPoint) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(screenPoint.x);
    e.button.y = engine::Screen::height() - static_cast<int>(screenPoint.y);  // windows count from the top
    return e;
}

}  // namespace window_events

// A slow device (30 frames a second) whose window hands over a whole quick chord, or three quick
// clicks, in one batch of events between two frames: each of them counts.
TEST_F(AppFlowSceneTest, QuickKeyChordsAndTapsBetweenTwoFramesAllCount) {
    using window_events::click;
    using window_events::keyEvent;
    constexpr float kSlowFrame = 1.0f / 30.0f;
    auto input = std::make_shared<engine::SdlInputSource>();
    // The window and the drawable get the same size, so click positions need no scaling.
    input->setDrawableSize(engine::Screen::width(), engine::Screen::height(), engine::Screen::width(),
                           engine::Screen::height());
    // The test keeps its own pointer to the source, so it can go on feeding events after handing
    // it over.
    engine::Input::setSource(input);
    arena::loadStartScene(world());
    step(2, kSlowFrame);
    auto* panel = world().findObjectOfType<Vexlo::ControlPanelController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->isPanelShown());

    // Ctrl, Shift and D are pressed and released again before the next frame. By then no key is
    // down, so the chord counts only if the source keeps the presses and not just the latest
    // state.
    for (auto [down, code] : {std::pair{true, SDL_SCANCODE_LCTRL}, {true, SDL_SCANCODE_LSHIFT}, {true, SDL_SCANCODE_D},
                              {false, SDL_SCANCODE_D}, {false, SDL_SCANCODE_LSHIFT}, {false, SDL_SCANCODE_LCTRL}})
        input->handle(keyEvent(down, code));
    step(3, kSlowFrame);
    ASSERT_TRUE(panel->isPanelShown());

    engine::SceneObject* levelUp = world().findObject("LevelUp");
    ASSERT_NE(levelUp, nullptr);
    auto* rect = dynamic_cast<engine::RectTransform*>(&levelUp->transform());
    ASSERT_NE(rect, nullptr);
    // The rectangle's centre is local to the button; the transform turns it into the point the
    // clicks are aimed at.
    const engine::Vector3 centre = rect->transformPoint(engine::Vector3(rect->rect().center(), 0.0f));
    const int before = panel->data->level;
    // Press and release alternate six times without a frame between them, so merging them into one
    // state would lose taps.
    for (int tap = 0; tap < 3; ++tap) {
        input->handle(click(true, {centre.x, centre.y}));
        input->handle(click(false, {centre.x, centre.y}));
    }
    // The taps may be played out over several frames, so the level is read after eight.
    step(8, kSlowFrame);
    EXPECT_EQ(panel->data->level, before + 3);
}

}  // namespace
