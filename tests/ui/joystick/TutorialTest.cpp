/*
 * Covers two touch tutorials, the trail that follows the first one's hand, and the reset of a
 * floating joystick when a game starts. The shared fixture installs scripted input, a dispatcher,
 * a recorder of the start event and a canvas; derived fixtures add the tutorial under test.
 * Touches are queued on the input source and take effect in the next step, which also moves the
 * clock that drives fades and hand motion. The first tutorial goes from touch to fade to start
 * event; the second goes from closed to active to closing and back.
 */
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/runtime/Time.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/shared/Events.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"
#include "ui/joystick/JoystickGameStartReset.h"
#include "ui/joystick/JoystickTutorial.h"
#include "ui/joystick/SwipeTrail.h"
#include "ui/joystick/UITutorial.h"

namespace {

using engine::Vector2;

/// Counts GAME_STARTED and remembers its sender and data.
class StartRecorder : public engine::Component {
public:
    int starts = 0;
    engine::Object* sender = nullptr;
    engine::Object* data = nullptr;
    // Subscribing here needs a dispatcher that already exists, so the fixture creates that one
    // first.
    void onEnable() override {
        Vexlo::VexloExtensions::addListener<engine::Object*>(*this, Events::GAME_STARTED, {this, &StartRecorder::onStart});
    }
    void onStart(engine::Object* s, Vexlo::Event<engine::Object*>& e) {
        ++starts;
        sender = s;
        data = e.data();
    }
};

class TutorialTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The input source is shared with the engine, and the fixture keeps its own handle to
        // script touches during the test.
        engine::Input::setSource(input);
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        recorder = &makeObject("Recorder").addComponent<StartRecorder>();
        canvas = &ui_test::makeCanvas("Canvas");
    }

    // Presses, runs one step so that the press is seen, then releases. The release itself is not
    // read until the caller's next step. The default point is the centre of a 1080 × 1920 screen.
    void tap(Vector2 at = {540, 960}) {
        input->touchDown(0, at);
        step();
        input->touchUp(0);
    }

    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    StartRecorder* recorder = nullptr;
    engine::Canvas* canvas = nullptr;
};

class UITutorialTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        auto& rect = ui_test::makeRect("Tutorial", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 400});
        auto& hand = ui_test::makeRect("Hand", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, -100});
        joystickObject = &makeObject("Joystick");
        mapObject = &makeObject("Map");
        // Both start hidden, so a test can tell that it was the tutorial that revealed them.
        joystickObject->setActive(false);
        mapObject->setActive(false);
        tutorial = &rect.sceneObject().addComponent<UITutorial>();
        tutorial->_canvasGroup = &rect.sceneObject().addComponent<engine::CanvasGroup>();
        tutorial->_handImage = &hand;
        tutorial->_joystick = joystickObject;
        tutorial->_map = mapObject;
        handRect = &hand;
        // Read before the first step, because from then on the tutorial moves the hand.
        initialHand = hand.localPosition();
        step();  // start
    }

    engine::Vector3 initialHand{0.0f};
    engine::SceneObject* joystickObject = nullptr;
    engine::SceneObject* mapObject = nullptr;
    UITutorial* tutorial = nullptr;
    engine::RectTransform* handRect = nullptr;
};

TEST_F(UITutorialTest, TheHandSwingsAcrossFortyPercentOfTheWidth) {
    const engine::Vector3 initial = initialHand;
    for (int i = 0; i < 5; ++i) {
        step(1, 0.1f);
        // The swing is a function of game time, not of time since the tutorial opened: at t = 0.25
        // the offset is sin(0.5) × 400, about 192 pixels.
        const float expected = initial.x + std::sin(engine::Time::time() * 2.0f) * 1000.0f * 0.4f;
        EXPECT_NEAR(handRect->localPosition().x, expected, 1e-2f);
        EXPECT_FLOAT_EQ(handRect->localPosition().y, initial.y);
    }
}

TEST_F(UITutorialTest, ATouchFadesOutThenRevealsTheJoystickAndStartsTheMatchOnce) {
    tap();
    EXPECT_TRUE(tutorial->touched());
    EXPECT_EQ(recorder->starts, 0) << "the start waits for the end of the fade";
    // A quarter second lands inside the fade, which the two alpha checks below confirm.
    step(1, 0.25f);
    EXPECT_GT(tutorial->_canvasGroup->alpha, 0.0f);
    EXPECT_LT(tutorial->_canvasGroup->alpha, 1.0f);
    // A second touch must neither restart the fade nor produce a second start event.
    tap();  // ignored during the fade
    step(1, 0.25f);
    step();
    EXPECT_EQ(recorder->starts, 1);
    EXPECT_EQ(recorder->sender, &tutorial->sceneObject()) << "sends carry the sender's scene object";
    EXPECT_EQ(recorder->data, tutorial);
    EXPECT_FLOAT_EQ(tutorial->_canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(joystickObject->activeSelf());
    EXPECT_TRUE(mapObject->activeSelf());
    EXPECT_FALSE(tutorial->isAvailable());

    // Taken after the fade. Had the swing gone on, ten more frames would have moved the hand.
    const engine::Vector3 stopped = handRect->localPosition();
    step(10);
    EXPECT_EQ(handRect->localPosition(), stopped) << "the hand stops";
    tap();
    step(60);
    EXPECT_EQ(recorder->starts, 1) << "an unavailable tutorial takes no touch";
}

TEST_F(UITutorialTest, ATapOnAControlWorksTheControlAndStartsNothing) {
    // A switch of the start screen on a canvas above, at the default tap point.
    auto& above = ui_test::makeCanvas("Switches", 5);
    // Centred on the screen, the switch covers x 480 to 600 and y 900 to 1020, which includes the
    // default tap point but not (100, 100).
    auto& rect = ui_test::makeRect("Sound", above.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
    auto& image = rect.sceneObject().addComponent<engine::Image>();
    (void)image;
    auto& toggle = rect.sceneObject().addComponent<engine::Toggle>();
    step();
    tap();
    // tap() leaves the release unread, so this step is the one that completes the click and flips
    // the toggle.
    step();
    EXPECT_FALSE(tutorial->touched());
    EXPECT_FALSE(toggle.isOn()) << "the tap went to the switch";

    tap({100, 100});  // beside the switch
    EXPECT_TRUE(tutorial->touched());
}

TEST_F(UITutorialTest, ResetMakesItVisibleAndReadyAgain) {
    tap();
    step(60);
    ASSERT_EQ(recorder->starts, 1);
    joystickObject->setActive(false);  // as the win or loss layout leaves it

    // Reset restores the tutorial's own state but leaves the joystick hidden; the next touch
    // reveals it through the same fade and sends a second start event.
    tutorial->reset();
    EXPECT_FLOAT_EQ(tutorial->_canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(tutorial->isAvailable());
    EXPECT_FALSE(tutorial->touched());
    step();
    EXPECT_FALSE(joystickObject->activeSelf()) << "the joystick waits for the next touch";
    tap();
    step(60);
    EXPECT_EQ(recorder->starts, 2);
    EXPECT_TRUE(joystickObject->activeSelf());
}

TEST_F(UITutorialTest, GameStartedResetsTheFloatingJoystickControl) {
    auto& area = ui_test::makeRect("Area", canvas->transform(), {0, 0}, {1, 1}, {0, 0});
    area.sceneObject().addComponent<engine::Image>();
    auto& control = area.sceneObject().addComponent<engine::FloatingJoystick>();
    // Leaves the pointer as the one source of direction, so no other device can affect the values
    // checked.
    control.acceptKeysAndGamepad = false;
    area.sceneObject().addComponent<JoystickGameStartReset>();
    input->touchDown(1, {100, 100});
    step();
    // Dragging pointer 1 by 100 pixels to the right gives the control a non-zero direction that
    // the reset has to clear.
    input->touchMove(1, {200, 100});
    step();
    ASSERT_GT(control.horizontal(), 0.0f);

    // The event is sent by hand, without playing the tutorial through. The listener acts during
    // the dispatch, so the control is checked without another step, while the finger is still
    // down.
    Vexlo::Event<engine::Object*> started(Events::GAME_STARTED, tutorial);
    Vexlo::VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(tutorial), started);
    EXPECT_EQ(control.direction(), Vector2(0, 0));
    EXPECT_FALSE(control.isHeld());
}

// The trail behind the swinging hand.
class SwipeTrailTest : public UITutorialTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since it creates the tutorial and the hand that the
        // trail is attached to.
        UITutorialTest::SetUp();
        // The dots get the same parent as the hand, so their local positions can be compared
        // directly with the hand's.
        auto& parent = tutorial->transform();
        trail = &tutorial->sceneObject().addComponent<SwipeTrail>();
        trail->_target = handRect;
        // Seconds between neighbouring dots: the three dots show the hand 0.05, 0.1 and 0.15 s
        // ago.
        trail->_spacing = 0.05f;
        for (int i = 0; i < 3; ++i) trail->_dots.emplace_back(&ui_test::makeRect("Dot", parent));
        step(1, 1.0f / 60.0f);  // the trail's first frame: it has seen the hand once
    }
    /// The hand's place on its swing at game time `t`.
    [[nodiscard]] float swingX(float t) const { return initialHand.x + std::sin(t * 2.0f) * 1000.0f * 0.4f; }
    // Maps an angle from 0..360 to -180..180, so that a slight clockwise lean reads as -10 and not
    // 350 and can be tested by its sign.
    static float leanOf(const engine::RectTransform& rect) {
        const float z = rect.localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    SwipeTrail* trail = nullptr;
};

TEST_F(SwipeTrailTest, TheHandMovesAlongItsPathAndTheDotsFollowWhereItWasAMomentAgo) {
    std::vector<float> seen;
    // 180 frames are 3 s. The swing reaches its right end at π/4 and its left end at 3π/4, about
    // 2.36 s, so both ends are visited.
    for (int frame = 0; frame < 180; ++frame) {
        step(1, 1.0f / 60.0f);
        seen.push_back(handRect->localPosition().x);
        // The last dot looks back 0.15 s, or nine frames; twenty leave the history time to fill.
        if (frame < 20) continue;  // a trail's worth of frames first
        // At mid-swing the hand covers 800 pixels per second, about 13 per frame, so the tolerance
        // of 2 below still catches a dot that is one frame off.
        const float now = engine::Time::time();
        for (size_t k = 0; k < trail->_dots.size(); ++k) {
            const engine::Vector3 dot = trail->_dots[k]->localPosition();
            // On the path, where the hand was (k + 1) × 0.05 s ago (straight between frames).
            EXPECT_NEAR(dot.x, swingX(now - static_cast<float>(k + 1) * 0.05f), 2.0f) << frame << " " << k;
            EXPECT_FLOAT_EQ(dot.y, initialHand.y);
        }
    }
    // Along the whole path, both ways, in three seconds (a swing takes π).
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), initialHand.x - 350.0f);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), initialHand.x + 350.0f);
}

TEST_F(SwipeTrailTest, TheHandLeansAgainstItsMotionAndStandsUprightWhenItStops) {
    // sin(2t) rises fastest at t = 0 and falls fastest at t = π/2.
    step(1, 1.0f / 60.0f);
    EXPECT_LT(leanOf(*handRect), -5.0f) << "moving right, the palm trails on the left";
    while (engine::Time::time() < 1.45f) step(1, 1.0f / 60.0f);
    // The left turn begins at π/4, and by 1.45 s the hand is close to its fastest leftward speed
    // at π/2, so the lean is clear.
    EXPECT_GT(leanOf(*handRect), 5.0f) << "moving left";

    tap();
    step(60);  // the fade ends and the hand stops
    ASSERT_FALSE(tutorial->isAvailable());
    EXPECT_NEAR(leanOf(*handRect), 0.0f, 1e-3f);
    // Once the hand rests, its recent positions coincide, so the dots gather on it.
    for (const auto& dot : trail->_dots) EXPECT_NEAR(dot->localPosition().x, handRect->localPosition().x, 1e-3f);
}

class JoystickTutorialTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        auto& panel = ui_test::makeRect("Panel", canvas->transform());
        auto& background = ui_test::makeRect("Background", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
        auto& hand = ui_test::makeRect("Hand", background);
        group = &panel.sceneObject().addComponent<engine::CanvasGroup>();
        panelObject = &panel.sceneObject();
        tutorial = &panel.sceneObject().addComponent<JoystickTutorial>();
        tutorial->background = &background;
        tutorial->hand = &hand;
        tutorial->canvasGroup = group;
        // A touch cannot close the panel until this many seconds have passed since the fade-in
        // ended.
        tutorial->minShowDuration = 1.0f;
        tutorial->handSpeed = 1.5f;
        tutorial->handMovementArea = 0.5f;
        handRect = &hand;
    }

    engine::CanvasGroup* group = nullptr;
    engine::SceneObject* panelObject = nullptr;
    JoystickTutorial* tutorial = nullptr;
    engine::RectTransform* handRect = nullptr;
};

TEST_F(JoystickTutorialTest, ItStartsClosedAndFadesInToActive) {
    // No step has run yet: the component closes itself and deactivates its panel as it is added.
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED);
    EXPECT_FALSE(panelObject->activeSelf());
    tutorial->show();
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    step(1, 0.2f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED) << "not active while fading in";
    // The fade-in ends between 0.2 and 0.4 s, and its end is what switches the state to active.
    step(1, 0.2f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::ACTIVE);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(tutorial->minShowCounter, 1.0f) << "set when the fade ends";

    step(1, 0.1f);
    const float t = engine::Time::time();
    // The background is 400 × 200 and the area factor 0.5, so the hand swings 100 pixels sideways
    // and 50 up and down. The vertical sine runs at twice the rate, which draws a figure of eight.
    EXPECT_NEAR(handRect->localPosition().x, 0.5f * 400 * 0.5f * std::sin(t * 1.5f), 1e-3f);
    EXPECT_NEAR(handRect->localPosition().y, 0.5f * 200 * 0.5f * std::sin(2 * t * 1.5f), 1e-3f);
}

TEST_F(JoystickTutorialTest, AHeldTouchClosesItOnceTheMinimumTimeIsUp) {
    tutorial->show();
    // Pressed once and not released: closing depends on the touch being held, not on a new press.
    input->touchDown(0, {10, 10});  // held from the fade-in on
    step(2, 0.2f);
    ASSERT_EQ(tutorial->state, JoystickTutorialState::ACTIVE);
    // Quarter seconds are exact in binary, so four of them use up the one-second minimum with no
    // rounding error, and the fourth step starts the closing.
    step(1, 0.25f);
    step(1, 0.25f);
    step(1, 0.25f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::ACTIVE) << "0.75 of the minimum second";
    step(1, 0.25f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSING);
    // The fade-out needs its own 0.4 s at most; the panel is deactivated when it ends.
    step(2, 0.2f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::CLOSED);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(JoystickTutorialTest, ShowDuringTheFadeOutStopsItAndFadesBackIn) {
    tutorial->show();
    step(2, 0.2f);
    tutorial->hide();
    // Stops partway through the fade-out, so that show() meets a fade still running.
    step(1, 0.1f);
    tutorial->show();
    step(2, 0.2f);
    EXPECT_EQ(tutorial->state, JoystickTutorialState::ACTIVE);
    EXPECT_TRUE(panelObject->activeSelf()) << "the killed fade-out never deactivates the panel";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
