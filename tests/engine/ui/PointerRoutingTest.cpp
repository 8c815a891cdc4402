/*
 * Checks which UI element a touch reaches and which events follow from it. The fixture's buttons
 * overlap at the screen's centre and append their names to one shared list, so the last name tells
 * which element won a tap. Tests change sorting orders, canvas groups, raycast flags or active
 * states between taps and look at the list again. Others record the pointer events themselves, or
 * the value changes of toggles and drop-downs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector2;
using ui_test::makeCanvas;
using ui_test::makeRect;

class PointerRoutingTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Input::setSource(input);
    }

    /// A button covering the screen's centre (540, 960) with a 200 x 200 image.
    engine::Button& makeButton(const std::string& name, engine::Transform& parent) {
        auto& rect = makeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
        rect.sceneObject().addComponent<engine::Image>();
        auto& button = rect.sceneObject().addComponent<engine::Button>();
        // The name is captured by value because the parameter is a reference that may be gone when
        // a click arrives. The fixture is captured by pointer, so it has to outlive the clicks.
        button.onClick.addListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // Press and release go into separate frames, so the event system sees the finger down before
    // it sees it lift.
    void tap(Vector2 at) {
        input->touchDown(0, at);
        step();
        input->touchUp(0);
        step();
    }

    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    std::vector<std::string> clicks;
    // The middle of the 1080 x 1920 screen, where makeButton centres its 200 x 200 images.
    const Vector2 centre{540, 960};
};

TEST_F(PointerRoutingTest, TheHighestSortingOrderWinsThenTheLastInHierarchyOrder) {
    auto& low = makeCanvas("Low", 0);
    auto& high = makeCanvas("High", 5);
    // Created before the two low buttons, so its win has to come from the canvas's sorting order
    // and not from being made last.
    makeButton("high", high.transform());
    makeButton("low first", low.transform());
    makeButton("low second", low.transform());
    tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"high"}));

    // -1 puts this canvas under the one with order 0. The two low buttons share a canvas, so the
    // later sibling takes the tap.
    high.sortingOrder = -1;
    tap(centre);
    EXPECT_EQ(clicks.back(), "low second");
    // A miss adds no name, so the count stays at the two earlier taps.
    tap({10, 10});  // outside every button
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerRoutingTest, ElementsThatRefuseEventsLetThemThroughToTheOneBelow) {
    auto& canvas = makeCanvas("Canvas");
    makeButton("below", canvas.transform());
    auto& above = makeButton("above", canvas.transform());

    // The group sits on the button's own object, so it affects this button and not its sibling
    // below.
    auto& group = above.sceneObject().addComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));

    group.blocksRaycasts = true;
    // The group lets raycasts in again, but the button's own image now refuses them, which is
    // enough to send the tap to the button below.
    above.sceneObject().getComponent<engine::Image>()->raycastTarget = false;
    tap(centre);
    EXPECT_EQ(clicks.back(), "below");

    // A non-interactable button still catches the pointer but does not click.
    above.sceneObject().getComponent<engine::Image>()->raycastTarget = true;
    group.interactable = false;
    // The count stays at 2, so the tap neither clicks the upper button nor falls through to the
    // lower one.
    tap(centre);
    EXPECT_EQ(clicks.size(), 2u);

    above.sceneObject().setActive(false);
    tap(centre);
    EXPECT_EQ(clicks.back(), "below");
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedElement) {
    auto& canvas = makeCanvas("Canvas");
    makeButton("button", canvas.transform());
    input->touchDown(0, centre);
    step();
    // The centre button spans x 440 to 640 and y 860 to 1060, so {10, 10} is well outside it when
    // the finger lifts.
    input->touchMove(0, {10, 10});
    step();
    input->touchUp(0);
    step();
    EXPECT_TRUE(clicks.empty());
}

// Logs the pointer events it receives as text, in order of arrival, so that a test can compare a
// whole sequence at once. An entry holds the event's kind, the pointer id and the position.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
public:
    std::vector<std::string> events;
    void onPointerDown(engine::PointerEventData& d) override { events.push_back("down " + describe(d)); }
    void onPointerUp(engine::PointerEventData& d) override { events.push_back("up " + describe(d)); }
    void onDrag(engine::PointerEventData& d) override { events.push_back("drag " + describe(d)); }
    static std::string describe(const engine::PointerEventData& d) {
        // The cast drops the fraction, so the expected strings can be written with whole pixels.
        return std::to_string(d.pointerId) + " " + std::to_string(static_cast<int>(d.position.x)) + "," +
               std::to_string(static_cast<int>(d.position.y));
    }
};

TEST_F(PointerRoutingTest, DownUpAndDragGoToTheNearestHandlerWithPointerIdAndPosition) {
    auto& canvas = makeCanvas("Canvas");
    // The area covers the lower half of the screen, y 0 to 960, and has no graphic of its own. Its
    // centre {540, 480} is where the handle's image can be hit.
    auto& area = makeRect("JoystickArea", canvas.transform(), {0, 0}, {1, 0.5f}, {0, 0});
    auto& recorder = area.sceneObject().addComponent<Recorder>();
    auto& handle = makeRect("Handle", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    handle.sceneObject().addComponent<engine::Image>();  // the hit graphic is a child of the handler

    // An id other than 0 shows that the finger's own number reaches the handler.
    input->touchDown(2, {540, 480});
    step();
    input->touchMove(2, {900, 1500});  // drags follow the finger outside the area
    step();
    step();  // no movement, no drag
    // The lift carries no position, so the up event must report the last one, {900, 1500}. It
    // still goes to the area although the finger is outside it.
    input->touchUp(2);
    step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down 2 540,480", "drag 2 900,1500", "up 2 900,1500"}));

    input->touchDown(4, {540, 1500});  // above the area: nothing
    step();
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(PointerRoutingTest, EventTriggerForwardsToItsCallbacks) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Pad", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
    rect.sceneObject().addComponent<engine::Image>();
    auto& trigger = rect.sceneObject().addComponent<engine::EventTrigger>();
    std::vector<std::string> seen;
    // The callbacks hold seen by reference, so they may run only while this test body does; the
    // tap below stays within that time.
    trigger.trigger(engine::EventTriggerType::PointerDown).addListener([&](engine::PointerEventData& d) {
        seen.push_back("down " + std::to_string(d.pointerId));
    });
    trigger.trigger(engine::EventTriggerType::PointerUp).addListener([&](engine::PointerEventData&) {
        seen.push_back("up");
    });
    tap({100, 100});
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0", "up"}));
}

TEST_F(PointerRoutingTest, TogglesAndDropDowns) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Sound", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    rect.sceneObject().addComponent<engine::Image>();
    auto& toggle = rect.sceneObject().addComponent<engine::Toggle>();
    std::vector<bool> values;
    // The toggle starts on, so two taps report false and then true. The silent change afterwards
    // alters the state without adding a third value.
    toggle.onValueChanged.addListener([&](bool on) { values.push_back(on); });
    tap(centre);
    tap(centre);
    toggle.setIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle.isOn());

    // A 100 x 100 box around {50, 50} in the bottom-left corner, clear of the toggle at the
    // centre.
    auto& dropObject = makeRect("Quality", canvas.transform(), {0, 0}, {0, 0}, {100, 100}, {50, 50}).sceneObject();
    auto& caption = makeRect("Caption", dropObject.transform()).sceneObject().addComponent<engine::Text>();
    // Takes the caption out of hit testing, so taps meet the drop-down's own image.
    caption.raycastTarget = false;
    dropObject.addComponent<engine::Image>();
    auto& dropdown = dropObject.addComponent<engine::Dropdown>();
    dropdown.captionText = &caption;
    // Adding the options also fills in the caption with the first one, as no value has been set
    // before it is read.
    dropdown.addOptions({"Low", "High"});
    std::vector<int> chosen;
    dropdown.onValueChanged.addListener([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(caption.text, "Low");
    tap({50, 50});
    EXPECT_TRUE(dropdown.isExpanded());
    // With two options the last index is 1. The call also closes the open list and sends the
    // single notification expected below.
    dropdown.setValue(7);  // clamped to the last option
    EXPECT_FALSE(dropdown.isExpanded());
    dropdown.setValue(1);  // unchanged: no notification
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(caption.text, "High");
}

}  // namespace

namespace {

TEST_F(PointerRoutingTest, NestedCanvasesSortWithTheirRootUnlessTheyOverrideIt) {
    auto& root = makeCanvas("Root", 0);
    auto& nestedObject = engine::SceneObject::create<engine::RectTransform>("Nested", &root.transform());
    // The cast is to a reference, so it throws if the object was not created with a RectTransform.
    auto& nestedRect = dynamic_cast<engine::RectTransform&>(nestedObject.transform());
    // Stretches the nested canvas over the whole root, so that both buttons land on the same
    // centre.
    nestedRect.setAnchors({0, 0}, {1, 1});
    nestedRect.setSizeDelta({0, 0});
    auto& nested = nestedObject.addComponent<engine::Canvas>();
    nested.sortingOrder = 10;
    // Made first on purpose: by hierarchy order the later button wins, so this one can win only
    // through its canvas's order of 10.
    makeButton("in nested", nestedObject.transform());
    makeButton("after nested", root.transform());
    tap(centre);
    EXPECT_EQ(clicks.back(), "after nested");  // the nested order counts only with override
    nested.overrideSorting = true;
    tap(centre);
    EXPECT_EQ(clicks.back(), "in nested");
}

}  // namespace
