/*
 * Tests the menu manager's stack: which menu is on top, which canvases are active and when the
 * callbacks run. The fixture builds a tagged container and a manager, and makeMenu adds canvases
 * that register themselves as they wake. The menus write their callbacks into one list shared with
 * the fixture, which takeCalls empties between checks. A normal push or pop changes the stack and
 * sends the will callbacks at once, while the did callbacks need later updates, so tests alternate
 * operations with stepped time. Tests that need a running stack start from a second fixture,
 * already initialised on Game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"
#include "ui/menu/UIManager.h"

namespace {

using Vexlo::UIManager;
using Vexlo::UIMenuType;
using Transition = UIManager::TransitionType;
using Kind = UIManager::PresentationType;
using Calls = std::vector<std::string>;

/// A menu that records its callbacks as "<name> <callback>".
class RecordingMenu : public Vexlo::UIBaseMenuCanvas<UIMenuType> {
public:
    // Menus built by makeMenu share this list with the fixture, so callbacks of different menus
    // stand in the order they ran. It stays null for a menu added directly, as in the creation
    // tests, and nothing is recorded then.
    std::shared_ptr<Calls> calls;
    void menuWillAppear() override { note("willAppear"); }
    void menuDidAppear() override { note("didAppear"); }
    void menuWillDisappear() override { note("willDisappear"); }
    void menuDidDisappear() override { note("didDisappear"); }

private:
    void note(const std::string& what) {
        if (calls) calls->push_back(name() + " " + what);
    }
};

class MenuManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tagged container has to exist before the manager is added, because the manager looks
        // for it while waking and raises an error when there is none.
        makeObject("UI").setTag("UIParentTag");
        manager = &makeObject("Managers").addComponent<UIManager>();
    }

    /// A menu canvas as a document builds it: canvas object, full-screen panel with a canvas
    /// group as its first child, and the menu component whose type is set before it wakes.
    RecordingMenu& makeMenu(const std::string& name, UIMenuType type) {
        // Holds back waking until this function returns. The menu registers as it wakes, so its
        // panel, call list and type must all be in place by then; without the deferral it would
        // wake inside addComponent with none of the last two set. The caller receives a menu that
        // is already registered.
        engine::DeferredLifecycle defer(world());
        auto& object = engine::SceneObject::create<engine::RectTransform>(name);
        object.addComponent<engine::Canvas>();
        auto& panel = engine::SceneObject::create<engine::RectTransform>(name + "Panel", &object.transform());
        auto& panelRect = dynamic_cast<engine::RectTransform&>(panel.transform());
        // Anchors from 0 to 1 with a zero size delta make the panel as large as its canvas, 1080
        // by 1920. The start positions expected of slides (x 1080) and presentations (y 1920)
        // follow from this size.
        panelRect.setAnchors({0, 0}, {1, 1});
        panelRect.setSizeDelta({0, 0});
        // Fades act on this group's alpha, and alphaOf dereferences it unchecked, so every menu
        // made here needs one.
        panel.addComponent<engine::CanvasGroup>();
        auto& menu = object.addComponent<RecordingMenu>();
        menu.calls = calls;
        // The type is written by field name as a 32-bit integer, the same form in which a scene
        // document gives it.
        engine::setField(menu, "_type", engine::Value(static_cast<int32_t>(type)));
        return menu;
    }

    static engine::RectTransform& panelOf(RecordingMenu& menu) { return *menu.menu(); }
    static float alphaOf(RecordingMenu& menu) {
        return menu.menu()->sceneObject().getComponent<engine::CanvasGroup>()->alpha;
    }
    static int sortingOrderOf(RecordingMenu& menu) {
        return menu.sceneObject().getComponent<engine::Canvas>()->sortingOrder;
    }
    static bool active(RecordingMenu& menu) { return menu.sceneObject().activeSelf(); }
    // Copies the list and then clears it in place, since the menus hold the same vector. Each
    // check therefore sees only the callbacks made since the previous one.
    Calls takeCalls() {
        Calls taken = *calls;
        calls->clear();
        return taken;
    }
    /// Lets a 0.35-second transition run out.
    void finishTransition() { step(30, 0.02f); }

    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    // Points to a component owned by its scene object, so it must not be deleted here.
    UIManager* manager = nullptr;
};

/// Three menus registered Game, Shop, Tutorial, and the manager initialised on Game.
class InitialisedMenuTest : public MenuManagerTest {
protected:
    // The order of creation matters: Game registers first and so becomes the initial menu, and the
    // three get sorting orders 0, 1 and 2. The step delivers Game's did-appear, and clearing the
    // list afterwards lets each test start with no recorded calls.
    void SetUp() override {
        MenuManagerTest::SetUp();
        game = &makeMenu("Game", UIMenuType::Game);
        shop = &makeMenu("Shop", UIMenuType::Shop);
        tutorial = &makeMenu("Tutorial", UIMenuType::Tutorial);
        manager->initalize();
        step();
        calls->clear();
    }
    RecordingMenu* game = nullptr;
    RecordingMenu* shop = nullptr;
    RecordingMenu* tutorial = nullptr;
};

TEST_F(MenuManagerTest, TheFirstCanvasToRegisterBecomesTheInitialMenuWhateverItsType) {
    auto& shop = makeMenu("Shop", UIMenuType::Shop);
    auto& game = makeMenu("Game", UIMenuType::Game);
    EXPECT_FALSE(active(shop));
    EXPECT_FALSE(active(game));
    // makeMenu creates the canvas without a parent, so finding it under the tagged object shows
    // that registration moved it there. Registration also deactivates it and sets its sorting
    // order to its index.
    EXPECT_EQ(&shop.transform().parent()->sceneObject(), world().findWithTag("UIParentTag"));
    EXPECT_EQ(sortingOrderOf(shop), 0);
    EXPECT_EQ(sortingOrderOf(game), 1);

    manager->initalize();
    EXPECT_EQ(takeCalls(), Calls{"Shop willAppear"});  // did-appear waits for the next update
    ASSERT_EQ(manager->stackCount(), 1u);
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), &shop);
    // The initial menu counts as pushed, not presented. The difference matters later, because a
    // pop treats a presented menu as a dismissal.
    EXPECT_EQ(manager->currentPresentation()->presentationType, Kind::Pushed);
    EXPECT_TRUE(active(shop));
    EXPECT_FALSE(active(game));
    step();
    EXPECT_EQ(takeCalls(), Calls{"Shop didAppear"});
}

TEST_F(MenuManagerTest, ALaterRegistrationOfATypeReplacesTheMapEntryOnly) {
    auto& first = makeMenu("FirstGame", UIMenuType::Game);
    auto& second = makeMenu("SecondGame", UIMenuType::Game);
    EXPECT_EQ(manager->uiList().size(), 2u);
    // Both canvases stay in the list with their own sorting orders, but a lookup by type now
    // reaches the second. The first can no longer be shown through its type.
    EXPECT_EQ(manager->canvasOf(UIMenuType::Game), &second);
    EXPECT_EQ(sortingOrderOf(first), 0);
    EXPECT_EQ(sortingOrderOf(second), 1);
    manager->show(UIMenuType::Game);
    EXPECT_TRUE(active(second));
    EXPECT_FALSE(active(first));
}

TEST_F(MenuManagerTest, CreationFailuresAreRaised) {
    // The inner catch checks the message and throws again, so that EXPECT_THROW can still check
    // the exception type.
    EXPECT_THROW(
        {
            try {
                manager->initalize();
            } catch (const engine::EngineError& e) {
                EXPECT_STREQ(e.what(), "[UIManager::initalize] No menu canvas has registered.");
                throw;
            }
        },
        engine::EngineError);

    // A destroyed canvas keeps its place in the registration list. The failure therefore differs
    // from the empty-list case above: the first entry is found, but its component is gone, and the
    // message still names the canvas.
    auto& gone = makeMenu("Gone", UIMenuType::Game);
    engine::Object::destroy(&gone.sceneObject());
    step();
    try {
        manager->initalize();
        FAIL() << "initalize should fail";
    } catch (const engine::EngineError& e) {
        EXPECT_STREQ(e.what(),
                     "[UIManager::Start] Canvas 'Gone' does NOT HAVE UIBaseMenuCanvas component! Add UIBaseMenuCanvas "
                     "component to the Canvas.");
    }
}

// This test avoids the fixture because that would supply a manager. The error raised during waking
// does not leave addComponent; the engine catches it and logs it with the class and method in
// front, so the log is what gets checked. The log is declared before the engine and so outlives
// it.
TEST(MenuManagerCreationTest, ACanvasWithoutALiveManagerRaisesInsteadOfCrashing) {
    const std::string expected =
        "[RecordingMenu::awake] Exception: [UIBaseMenuCanvas::addItselfToManager] No menu manager is alive to "
        "register 'Lonely'.";
    {
        engine::ScopedLogCapture log;
        engine::Engine engine;
        engine::SceneObject::create<engine::RectTransform>("Lonely").addComponent<RecordingMenu>();
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, expected));
    }
    {
        // After quit every singleton accessor answers none, the live manager included.
        engine::ScopedLogCapture log;
        engine::Engine engine;
        engine::SceneObject::create("UI").setTag("UIParentTag");
        engine::SceneObject::create("Managers").addComponent<UIManager>();
        engine.quit();
        // A manager object was created before quit, yet the canvas gets the same error as with no
        // manager, since the lookup gives none once the engine has quit.
        engine::SceneObject::create<engine::RectTransform>("Lonely").addComponent<RecordingMenu>();
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, expected));
    }
}

TEST(MenuManagerCreationTest, WithoutAContainerCreationFails) {
    engine::ScopedLogCapture log;
    engine::Engine engine;
    engine::SceneObject::create("Managers").addComponent<UIManager>();
    EXPECT_TRUE(log->containsFragment("[UIManager::Awake] No scene object is tagged 'UIParentTag'."));
}

TEST_F(InitialisedMenuTest, ShowAndHideWorkOutsideTheStackAndRaiseForUnknownTypes) {
    manager->show(UIMenuType::Tutorial);
    EXPECT_TRUE(active(*tutorial));
    manager->hide(UIMenuType::Tutorial);
    EXPECT_FALSE(active(*tutorial));
    // Both will callbacks run inside the calls. The two did callbacks wait for the next update and
    // keep the order of the operations, even though Tutorial is already hidden by then.
    EXPECT_EQ(takeCalls(), (Calls{"Tutorial willAppear", "Tutorial willDisappear"}));
    step();
    EXPECT_EQ(takeCalls(), (Calls{"Tutorial didAppear", "Tutorial didDisappear"}));
    EXPECT_EQ(manager->stackCount(), 1u);
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), game);

    // Returns fixed text when nothing is thrown, so a missing error shows up as a plain string
    // mismatch.
    auto messageOf = [](const std::function<void()>& operation) {
        try {
            operation();
        } catch (const engine::EngineError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf([&] { manager->show(UIMenuType::None); }),
              "[UIManager::show] Type: 'None' could no be found in dictionary!");
    EXPECT_EQ(messageOf([&] { manager->hide(UIMenuType::None); }),
              "[UIManager::hide] Type: 'None' could no be found in dictionary!");
    EXPECT_THROW(manager->push(UIMenuType::None), engine::EngineError);
    EXPECT_THROW(manager->present(UIMenuType::None), engine::EngineError);
    // The failed push and present must raise before they touch the stack, so Game is still its
    // only entry.
    EXPECT_EQ(manager->stackCount(), 1u);

    // A registered canvas whose object is gone: show and hide do nothing.
    engine::Object::destroy(&tutorial->sceneObject());
    step();
    manager->show(UIMenuType::Tutorial);
    manager->hide(UIMenuType::Tutorial);
    step();
    EXPECT_TRUE(calls->empty());
}

TEST_F(InitialisedMenuTest, PushSlidesTheArrivingMenuInAndDeactivatesTheLeavingOneAtTheEnd) {
    manager->push(UIMenuType::Shop);
    EXPECT_EQ(takeCalls(), (Calls{"Shop willAppear", "Game willDisappear"}));
    // A push sets the sorting order from the stack size before the new entry is added: 1 above
    // Game alone, and 2 for Tutorial below, once Game and Shop are stacked.
    EXPECT_EQ(sortingOrderOf(*shop), 1);  // the stack held one presentation
    EXPECT_EQ(panelOf(*shop).localPosition().x, 1080.0f);
    EXPECT_EQ(manager->stackCount(), 2u);
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), shop);
    // At 0.1 of 0.35 seconds the panel lies between its start and its goal, and the menu
    // underneath must stay active because it can still be seen.
    step(1, 0.1f);
    EXPECT_GT(panelOf(*shop).localPosition().x, 0.0f);
    EXPECT_LT(panelOf(*shop).localPosition().x, 1080.0f);
    EXPECT_TRUE(active(*game));

    // Thirty steps of 0.02 seconds make 0.6 seconds, well past the transition, so the did
    // callbacks and the deactivation of Game have happened.
    finishTransition();
    EXPECT_EQ(panelOf(*shop).localPosition().x, 0.0f);
    EXPECT_EQ(takeCalls(), (Calls{"Shop didAppear", "Game didDisappear"}));
    EXPECT_FALSE(active(*game));

    manager->push(UIMenuType::Tutorial);
    EXPECT_EQ(sortingOrderOf(*tutorial), 2);
}

TEST_F(InitialisedMenuTest, SlidePopLeavesTheLeavingMenuInPlaceUntilItsEnd) {
    manager->push(UIMenuType::Shop);
    finishTransition();
    calls->clear();
    bool completed = false;
    manager->pop(0.35f, Transition::Slide, [&] { completed = true; });
    EXPECT_EQ(takeCalls(), (Calls{"Game willAppear", "Shop willDisappear"}));
    EXPECT_TRUE(active(*game));
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), game);
    EXPECT_EQ(manager->stackCount(), 1u);
    // Ten steps make 0.2 seconds, still inside the 0.35-second pop. The stack has already changed,
    // but Shop stays active and the completion waits for the end.
    step(10, 0.02f);
    EXPECT_EQ(panelOf(*shop).localPosition().x, 0.0f);  // no movement
    EXPECT_TRUE(active(*shop));
    EXPECT_FALSE(completed);
    finishTransition();
    EXPECT_EQ(takeCalls(), (Calls{"Game didAppear", "Shop didDisappear"}));
    EXPECT_FALSE(active(*shop));
    EXPECT_TRUE(completed);
}

TEST_F(InitialisedMenuTest, TheLastPresentationIsNeverPoppedAndARefusalReportsNoCompletion) {
    int completions = 0;
    manager->pop(0.0f, Transition::Slide, [&] { ++completions; });
    manager->pop(UIMenuType::Shop, 0.0f, Transition::Slide, [&] { ++completions; });
    manager->dismiss(0.0f, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    // Each of the three refused calls logs one warning. The completion is not called, so a caller
    // cannot count on it to learn that a pop was refused.
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 3u);
    EXPECT_EQ(manager->stackCount(), 1u);
    EXPECT_TRUE(active(*game));
    finishTransition();
    EXPECT_TRUE(calls->empty());
}

TEST_F(InitialisedMenuTest, PopOfATypeUnwindsToItsLatestPresentation) {
    manager->push(UIMenuType::Shop, 0.0f);
    manager->push(UIMenuType::Tutorial, 0.0f);
    manager->push(UIMenuType::Shop, 0.0f);
    finishTransition();
    // The stack is now Game, Shop, Tutorial, Shop. The same canvas may appear in it twice, and the
    // pop below has to find the nearest match beneath the top.
    ASSERT_EQ(manager->stackCount(), 4u);
    calls->clear();

    // The current Shop is unwound first (both disappear callbacks at once), then leaves by the
    // pop's own animation.
    manager->pop(UIMenuType::Tutorial);
    EXPECT_EQ(takeCalls(), (Calls{"Shop willDisappear", "Shop didDisappear", "Tutorial willAppear",
                                  "Shop willDisappear"}));
    // Only the top Shop has left; Game, Shop and Tutorial remain. Shop gets willDisappear twice,
    // once from the unwinding and once from the pop, but a single delayed didDisappear.
    EXPECT_EQ(manager->stackCount(), 3u);
    finishTransition();
    EXPECT_EQ(takeCalls(), (Calls{"Tutorial didAppear", "Shop didDisappear"}));

    // No Game above the bottom: unwinding stops at the bottom presentation, which is Game here;
    // the current Tutorial and the Shop in between get both disappear callbacks at once.
    manager->pop(UIMenuType::None);
    EXPECT_EQ(takeCalls(), (Calls{"Tutorial willDisappear", "Tutorial didDisappear", "Shop willDisappear",
                                  "Shop didDisappear", "Game willAppear", "Tutorial willDisappear"}));
    // None matches no entry, so the stack shrinks from three to one. Unlike show, push and
    // present, a pop with this type raises no error.
    EXPECT_EQ(manager->stackCount(), 1u);
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), game);
    finishTransition();
    EXPECT_EQ(takeCalls(), (Calls{"Game didAppear", "Tutorial didDisappear"}));
    EXPECT_TRUE(active(*game));
    EXPECT_FALSE(active(*tutorial));
}

TEST_F(InitialisedMenuTest, PopOfTheCurrentTypeChangesNothing) {
    manager->push(UIMenuType::Shop, 0.0f);
    finishTransition();
    calls->clear();
    bool completed = false;
    manager->pop(UIMenuType::Shop, 0.35f, Transition::Slide, [&] { completed = true; });
    // The requested menu is already on top, so the completion runs at once despite the 0.35
    // seconds asked for. This differs from a refused pop, which logs a warning and never
    // completes.
    EXPECT_TRUE(completed);
    EXPECT_EQ(manager->stackCount(), 2u);
    finishTransition();
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(active(*shop));
}

TEST_F(InitialisedMenuTest, PresentDropsInFromAboveWithoutCallbacksAndPopDismissesIt) {
    manager->present(UIMenuType::Shop);
    // The panel starts one full panel height above its resting place.
    EXPECT_EQ(panelOf(*shop).anchoredPosition(), engine::Vector2(0, 1920));
    EXPECT_EQ(manager->currentPresentation()->presentationType, Kind::Presented);
    EXPECT_EQ(sortingOrderOf(*shop), 1);
    // The panel ends at exactly 0, so the end position alone cannot show an overshoot. The loop
    // keeps the lowest point reached along the way.
    float lowest = 1920.0f;
    for (int i = 0; i < 30; ++i) {
        step(1, 0.02f);
        lowest = std::min(lowest, panelOf(*shop).localPosition().y);
    }
    EXPECT_LT(lowest, 0.0f);  // the out-back overshoot
    EXPECT_EQ(panelOf(*shop).localPosition().y, 0.0f);
    EXPECT_TRUE(active(*game));  // still visible underneath
    EXPECT_TRUE(calls->empty());

    // A pop of a presented menu is a dismiss, whatever the transition type says.
    bool completed = false;
    manager->pop(0.35f, Transition::FadeIn, [&] { completed = true; });
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), game);
    EXPECT_EQ(alphaOf(*shop), 1.0f);  // no fade happened
    step(10, 0.02f);
    // At 0.2 seconds into the exit the panel may have dipped below its resting place, but not by
    // 300 units or more; it leaves through the top and ends near 1920.
    EXPECT_GT(panelOf(*shop).localPosition().y, -300.0f);
    finishTransition();
    EXPECT_NEAR(panelOf(*shop).localPosition().y, 1920.0f, 1e-3f);
    EXPECT_FALSE(active(*shop));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(calls->empty());
}

TEST_F(InitialisedMenuTest, DismissWithZeroTimeHappensBeforeItReturns) {
    manager->present(UIMenuType::Shop);
    step(1, 0.1f);
    bool completed = false;
    // With no step between the call and the checks, the completion, the deactivation and the final
    // panel position must all come from dismiss itself. A zero-time push differs: its did
    // callbacks come with a later update.
    manager->dismiss(0.0f, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(active(*shop));
    EXPECT_EQ(panelOf(*shop).anchoredPosition(), engine::Vector2(0, 1920));
    EXPECT_TRUE(active(*game));
    EXPECT_EQ(manager->stackCount(), 1u);
}

TEST_F(InitialisedMenuTest, FadesLeaveTheFadedOutMenuAtAlphaZeroUntilAnotherFade) {
    manager->push(UIMenuType::Shop, 0.35f, Transition::FadeIn);
    // The fade sets the arriving menu to 0 at once and starts the leaving one from 1.
    EXPECT_EQ(alphaOf(*shop), 0.0f);
    EXPECT_EQ(alphaOf(*game), 1.0f);
    finishTransition();
    EXPECT_EQ(alphaOf(*shop), 1.0f);
    EXPECT_EQ(alphaOf(*game), 0.0f);
    EXPECT_EQ(takeCalls(), (Calls{"Shop willAppear", "Game willDisappear", "Shop didAppear", "Game didDisappear"}));

    manager->pop();  // a slide back: Game stays invisible
    finishTransition();
    EXPECT_TRUE(active(*game));
    // Game is active but cannot be seen, because a slide does not touch alpha and the earlier fade
    // left it at 0. Code that mixes transition types has to allow for this.
    EXPECT_EQ(alphaOf(*game), 0.0f);

    manager->push(UIMenuType::Shop, 0.0f);
    finishTransition();
    manager->pop(0.35f, Transition::FadeIn);  // only a fade restores it
    finishTransition();
    EXPECT_EQ(alphaOf(*game), 1.0f);
    EXPECT_EQ(alphaOf(*shop), 0.0f);
}

TEST_F(InitialisedMenuTest, AnUnknownTransitionAnimatesNothingAndEndsNothing) {
    // The value 7 matches no known transition. The stack change and the will callbacks do not
    // depend on the transition, but the did callbacks and the deactivation belong to its end,
    // which never comes.
    manager->push(UIMenuType::Shop, 0.35f, static_cast<Transition>(7));
    EXPECT_EQ(takeCalls(), (Calls{"Shop willAppear", "Game willDisappear"}));
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), shop);
    finishTransition();
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(active(*game));  // never deactivated

    // dismiss does not check the kind: the pushed Shop is lifted out without callbacks.
    manager->dismiss(0.35f);
    finishTransition();
    EXPECT_FALSE(active(*shop));
    EXPECT_NEAR(panelOf(*shop).localPosition().y, 1920.0f, 1e-3f);
    EXPECT_TRUE(calls->empty());
}

TEST_F(InitialisedMenuTest, OperationsDuringATransitionChangeTheStackAtOnce) {
    manager->push(UIMenuType::Shop);
    step(1, 0.1f);
    // The second push arrives 0.1 seconds into the first. Neither is queued or dropped: the stack
    // holds Game, Shop and Tutorial at once, and both transitions must still deactivate the menus
    // they leave behind.
    manager->push(UIMenuType::Tutorial);
    EXPECT_EQ(manager->stackCount(), 3u);
    EXPECT_EQ(manager->currentPresentation()->canvas.get(), tutorial);
    finishTransition();
    EXPECT_FALSE(active(*game));
    EXPECT_FALSE(active(*shop));
    EXPECT_TRUE(active(*tutorial));
}

}  // namespace
