/*
 * Tests popups shown by id through a manager that keeps a list of the open ones, the latest last.
 * The fixture builds popups under one canvas with short linear animations, then a manager that
 * closes them as it wakes. Show opens a popup and may store an outcome callback; Hide calls it and
 * drops the list entry at once, while the popup object stays active until it has shrunk. The tests
 * step time to tell these two moments apart, and some replace the keyboard to drive the back
 * action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/reflect/Json.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"
#include "ui/popup/BackAction.h"
#include "ui/popup/PopupManager.h"

namespace {

using Vexlo::Popup;
using Vexlo::PopupManager;
using Vexlo::PopupValues;

/// A popup that keeps what it was opened with.
class QuestionPopup : public Popup {
public:
    PopupValues shownWith;
    int showings = 0;
    // The values are copied so a test can read them after Show has returned. Each showing
    // overwrites them, while the counter keeps growing.
    void OnShowing(const PopupValues& inData) override {
        shownWith = inData;
        ++showings;
    }
};

struct Outcome {
    bool cancelled;
    PopupValues values;
};

class PopupTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& canvasObject = engine::SceneObject::create<engine::RectTransform>("Canvas");
        canvasObject.addComponent<engine::Canvas>();
        canvas = &canvasObject.transform();
        // Gives each popup a neighbour, so that its place among the canvas's children has a
        // meaning.
        makeObject("Sibling", canvas);
    }

    QuestionPopup& makePopup(const std::string& name, bool backCloses = true) {
        auto& object = engine::SceneObject::create<engine::RectTransform>(name, canvas);
        // The container must be the popup's first child, because containerOf takes child 0. Only
        // this inner object is scaled; the popup object itself is switched on and off.
        auto& container = engine::SceneObject::create<engine::RectTransform>(name + "Container", &object.transform());
        auto& popup = object.addComponent<QuestionPopup>();
        engine::setField(popup, "animContainer", engine::Value(engine::Ref<engine::Object>(&container.transform())));
        engine::setField(popup, "animDuration", engine::Value(0.2f));
        engine::setField(popup, "animClosedDuration", engine::Value(0.1f));
        // A linear curve makes the scale between start and end easy to compute for any stepped
        // time.
        engine::setField(popup, "animOpening", engine::Value(static_cast<int32_t>(engine::Ease::Linear)));
        engine::setField(popup, "canAndroidBackClose", engine::Value(backCloses));
        return popup;
    }

    PopupManager& makeManager(std::vector<PopupManager::PopupInfo> infos) {
        // The manager closes its registered popups as it wakes, so waking is held back until
        // popupInfos is filled. Otherwise it would wake with an empty list and leave them open.
        engine::DeferredLifecycle defer(world());
        auto& manager = makeObject("Popups").addComponent<PopupManager>();
        manager.popupInfos = std::move(infos);
        return manager;
    }

    static engine::Transform& containerOf(Popup& popup) { return *popup.transform().getChild(0); }
    static bool isOpen(Popup& popup) { return popup.sceneObject().activeSelf(); }
    // The returned callback refers to the caller's vector, and the popup keeps the callback after
    // closing. The vector must therefore outlive any later Hide of that popup.
    Vexlo::PopupClosed recordTo(std::vector<Outcome>& outcomes) {
        return [&outcomes](bool cancelled, const PopupValues& values) { outcomes.push_back({cancelled, values}); };
    }

    engine::Transform* canvas = nullptr;
};

TEST_F(PopupTest, CreationClosesEveryRegisteredPopupAndTheInstanceIsFoundByLookup) {
    auto& ask = makePopup("Ask");
    auto& rate = makePopup("Rate");
    auto& manager = makeManager({{"ask", &ask}, {"rate", &rate}});
    EXPECT_FALSE(isOpen(ask));
    EXPECT_FALSE(isOpen(rate));
    EXPECT_TRUE(manager.activePopups.empty());
    EXPECT_FALSE(log().containsFragment("BaseSingleton object initialized"));
    EXPECT_EQ(PopupManager::instance(), &manager);
}

TEST_F(PopupTest, ShowOpensAboveItsSiblingsGrowingFromAFifth) {
    auto& ask = makePopup("Ask");
    auto& manager = makeManager({{"ask", &ask}});
    // Created after the popup, this object would be drawn above it. Show has to move the popup to
    // the last place among the children.
    makeObject("LaterSibling", canvas);
    manager.Show("ask", {engine::Value(std::string("Quit?")), engine::Value(int32_t{2})});
    EXPECT_TRUE(isOpen(ask));
    EXPECT_EQ(ask.transform().siblingIndex(), canvas->childCount() - 1);
    EXPECT_EQ(containerOf(ask).localScale(), engine::Vector3(0.2f));
    ASSERT_EQ(ask.shownWith.size(), 2u);
    EXPECT_EQ(std::get<std::string>(ask.shownWith[0]), "Quit?");
    ASSERT_EQ(manager.activePopups.size(), 1u);
    EXPECT_EQ(manager.activePopups[0].get(), &ask);
    step(1, 0.1f);
    // Halfway through the 0.2-second opening, the scale is 0.2 + 0.8 × 0.5 = 0.6.
    EXPECT_NEAR(containerOf(ask).localScale().x, 0.6f, 1e-5f);
    step(1, 0.1f);
    EXPECT_NEAR(containerOf(ask).localScale().x, 1.0f, 1e-5f);
}

TEST_F(PopupTest, AnUnknownIdIsLoggedAndChangesNothing) {
    auto& ask = makePopup("Ask");
    auto& manager = makeManager({{"ask", &ask}});
    manager.Show("Ask");  // ids are case-sensitive
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "[PopupController] Popup with id Ask does not exist"));
    EXPECT_FALSE(isOpen(ask));
    EXPECT_TRUE(manager.activePopups.empty());
}

TEST_F(PopupTest, HideHandsTheOutcomeOverAtOnceAndClosesAfterShrinking) {
    auto& ask = makePopup("Ask");
    auto& manager = makeManager({{"ask", &ask}});
    std::vector<Outcome> outcomes;
    manager.Show("ask", {}, recordTo(outcomes));
    // Five steps make 0.25 seconds, so the 0.2-second opening is over before the popup is hidden.
    step(5, 0.05f);
    ask.Hide(false, {engine::Value(true)});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].cancelled);
    ASSERT_EQ(outcomes[0].values.size(), 1u);
    EXPECT_TRUE(std::get<bool>(outcomes[0].values[0]));
    EXPECT_TRUE(manager.activePopups.empty());
    EXPECT_TRUE(isOpen(ask));  // still shrinking
    // The closing takes 0.1 seconds and these steps make 0.15. The container stops at a scale of
    // 0.1, not 0, and the object is switched off then.
    step(3, 0.05f);
    EXPECT_NEAR(containerOf(ask).localScale().x, 0.1f, 1e-5f);
    EXPECT_FALSE(isOpen(ask));

    // The callback stays stored: a later Hide without a new Show reaches it again.
    ask.Hide(true);
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(PopupTest, TheBackActionCancelsOnlyATopPopupThatAllowsIt) {
    auto& closable = makePopup("Closable", true);
    auto& sticky = makePopup("Sticky", false);
    auto& manager = makeManager({{"closable", &closable}, {"sticky", &sticky}});
    std::vector<Outcome> outcomes;
    manager.Show("closable", {}, recordTo(outcomes));
    manager.Show("sticky");
    manager.CloseActivePopup();
    EXPECT_EQ(manager.activePopups.size(), 2u);  // the closable one below is not reached
    EXPECT_TRUE(outcomes.empty());

    // Hiding from code ignores the back setting, so the sticky popup closes here and the closable
    // one becomes the top entry.
    sticky.Hide(false);
    manager.CloseActivePopup();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].cancelled);
    EXPECT_TRUE(outcomes[0].values.empty());
    EXPECT_TRUE(manager.activePopups.empty());
    manager.CloseActivePopup();  // nothing open: nothing happens
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(PopupTest, EscapeIsTheBackActionOncePerPress) {
    auto& first = makePopup("First");
    auto& second = makePopup("Second");
    auto& manager = makeManager({{"first", &first}, {"second", &second}});
    auto keys = std::make_shared<engine::ScriptedInputSource>();
    engine::Input::setSource(keys);
    Vexlo::PopupBackAction::install(engine());
    std::vector<Outcome> outcomes;
    manager.Show("first", {}, recordTo(outcomes));
    manager.Show("second");
    // An update with the key up comes before the first press. Later, the key must be released for
    // an update before pressing it counts again.
    step();
    keys->setKey(engine::KeyCode::Escape, true);
    step(3);  // held: one press
    // The first press closed Second, which was on top and has no recorder. First stays open, so no
    // outcome has arrived yet.
    EXPECT_EQ(manager.activePopups.size(), 1u);
    EXPECT_TRUE(outcomes.empty());
    keys->setKey(engine::KeyCode::Escape, false);
    step();
    keys->setKey(engine::KeyCode::Escape, true);
    step();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].cancelled);
    EXPECT_TRUE(manager.activePopups.empty());
}

TEST_F(PopupTest, ShowingAnOpenPopupAgainRestartsItAndAddsASecondEntry) {
    auto& ask = makePopup("Ask");
    auto& rate = makePopup("Rate");
    auto& manager = makeManager({{"ask", &ask}, {"rate", &rate}});
    manager.Show("ask");
    manager.Show("rate");
    step(4, 0.05f);
    manager.Show("ask");
    EXPECT_EQ(containerOf(ask).localScale(), engine::Vector3(0.2f));
    EXPECT_EQ(ask.showings, 2);
    // The entries are now ask, rate, ask. Showing an open popup does not move its old entry, so
    // one popup can be listed twice.
    ASSERT_EQ(manager.activePopups.size(), 3u);

    ask.Hide(true);  // removes the most recent entry only
    ASSERT_EQ(manager.activePopups.size(), 2u);
    EXPECT_EQ(manager.activePopups[0].get(), &ask);
    EXPECT_EQ(manager.activePopups[1].get(), &rate);
}

TEST_F(PopupTest, ReopeningWhileClosingKeepsThePopupOpen) {
    auto& ask = makePopup("Ask");
    auto& manager = makeManager({{"ask", &ask}});
    manager.Show("ask");
    step(4, 0.05f);
    ask.Hide(true);
    // This stops halfway through the 0.1-second closing. The new Show must cancel what is left of
    // it, or its end would switch the reopened popup off during the steps below.
    step(1, 0.05f);
    manager.Show("ask");
    step(10, 0.05f);
    EXPECT_TRUE(isOpen(ask));
    EXPECT_NEAR(containerOf(ask).localScale().x, 1.0f, 1e-5f);
}

TEST_F(PopupTest, AnOutcomeCallbackThatReopensThePopupRunsToItsEnd) {
    auto& ask = makePopup("Ask");
    auto& manager = makeManager({{"ask", &ask}});
    std::vector<std::string> seen;
    const std::string firstTag(64, 'a');  // on the heap: freed captures show under AddressSanitizer
    // The inner Show replaces the stored callback while the outer one is still running. The outer
    // one must be kept alive until it returns, or its own copy of firstTag would be destroyed
    // before it is used.
    manager.Show("ask", {}, [&, firstTag](bool, const PopupValues&) {
        manager.Show("ask", {}, [&](bool, const PopupValues&) { seen.push_back("second"); });
        seen.push_back(firstTag);  // this callback's own captures are still in use
    });
    ask.Hide(false);
    // Only the outer callback has run; the inner one waits for the next Hide.
    EXPECT_EQ(seen, (std::vector<std::string>{firstTag}));
    step(10, 0.05f);
    // The popup was reopened from within Hide, so the rest of that Hide must not close it again.
    EXPECT_TRUE(isOpen(ask));
    ask.Hide(false);
    EXPECT_EQ(seen.back(), "second");
}

}  // namespace
