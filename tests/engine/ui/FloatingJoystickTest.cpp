/*
 * Feeds scripted touches, keys and stick values to a floating joystick and checks its direction,
 * its held state and where its base and handle sit. A change to the input source is seen by the
 * control when step() runs a frame, so the tests step before they read a result. Calls made on the
 * joystick itself, such as resetInput, shapeInput and setEnabled, are checked without a step.
 * Directions are offsets from the landing point divided by the base's radius of 100 pixels, unless
 * a test changes handleRange.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::FloatingJoystick;
using engine::JoystickAxisOptions;
using engine::Vector2;
using ui_test::makeCanvas;
using ui_test::makeRect;

// A full-screen touch area with a 200-pixel base (radius 100) and a handle inside it.
class FloatingJoystickTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Input::setSource(input);
        auto& canvas = makeCanvas("Canvas");
        auto& area = makeRect("Area", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
        // Gives the area a graphic that touches can hit, since the joystick component sits on this
        // same object.
        area.sceneObject().addComponent<engine::Image>();
        auto& base = makeRect("Base", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
        auto& knob = makeRect("Handle", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
        baseRect = &base;
        handleRect = &knob;
        joystick = &area.sceneObject().addComponent<FloatingJoystick>();
        joystick->background = &base;
        joystick->handle = &knob;
        // Keeps the touch tests dependent on touches alone; the test for keys and the stick turns
        // this back on.
        joystick->acceptKeysAndGamepad = false;
    }

    // World positions are compared directly with touch coordinates, so the canvas must map one
    // unit to one screen pixel.
    Vector2 handleScreen() const { return Vector2(handleRect->position()); }
    Vector2 baseScreen() const { return Vector2(baseRect->position()); }

    // The fixture shares this source with Input, so a test can script the next frame's input after
    // the source has been installed.
    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    FloatingJoystick* joystick = nullptr;
    engine::RectTransform* baseRect = nullptr;
    engine::RectTransform* handleRect = nullptr;
};

TEST_F(FloatingJoystickTest, TheBaseAppearsWhereTheTouchLandsAndTheHandleFollowsWithinRange) {
    step();
    EXPECT_FALSE(baseRect->sceneObject().activeSelf()) << "idle: the base is hidden";

    input->touchDown(0, {300, 400});
    step();
    EXPECT_TRUE(baseRect->sceneObject().activeSelf());
    EXPECT_EQ(baseScreen(), Vector2(300, 400));
    EXPECT_EQ(handleScreen(), Vector2(300, 400));
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));

    input->touchMove(0, {350, 400});  // half the radius to the right
    step();
    EXPECT_FLOAT_EQ(joystick->horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->vertical(), 0.0f);
    EXPECT_EQ(handleScreen(), Vector2(350, 400));

    // The touch is 300 pixels below the landing point, three times the radius, so the vertical
    // axis is held at -1 and the handle stops 100 pixels down, at y 300.
    input->touchMove(0, {300, 100});  // far below: the handle stops at the rim
    step();
    EXPECT_FLOAT_EQ(joystick->horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(joystick->vertical(), -1.0f);
    EXPECT_EQ(handleScreen(), Vector2(300, 300));
    EXPECT_EQ(baseScreen(), Vector2(300, 400)) << "the base stays where the touch landed";

    input->touchUp(0);
    step();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
    EXPECT_FALSE(baseRect->sceneObject().activeSelf());
    // The handle is recentred in its base even though the base is now hidden, so the next touch
    // starts from the middle.
    EXPECT_EQ(handleRect->localPosition(), engine::Vectors::zero);
}

TEST_F(FloatingJoystickTest, HandleRangeScalesTheReachAndAxesStayWithinOne) {
    joystick->handleRange = 0.5f;  // full input at 50 pixels
    input->touchDown(0, {500, 500});
    step();
    // 25 pixels out of a reach of 50 gives 0.5; with the full radius of 100 it would be 0.25.
    input->touchMove(0, {525, 500});
    step();
    EXPECT_FLOAT_EQ(joystick->horizontal(), 0.5f);
    // The offset {300, 300} is about 424 pixels long, far past the reach of 50. The direction is
    // cut to length 1, which leaves 0.7071 on each axis, and the handle stops 50 pixels from the
    // landing point.
    input->touchMove(0, {800, 800});
    step();
    EXPECT_NEAR(glm::length(joystick->direction()), 1.0f, 1e-5f);
    EXPECT_NEAR(joystick->horizontal(), 0.70710677f, 1e-5f);
    EXPECT_NEAR(glm::length(handleScreen() - Vector2(500, 500)), 50.0f, 1e-3f);
}

TEST_F(FloatingJoystickTest, OnlyTheFingerThatLandedFirstDrivesIt) {
    input->touchDown(0, {300, 400});
    step();
    input->touchDown(1, {700, 900});
    step();
    EXPECT_EQ(baseScreen(), Vector2(300, 400)) << "a second finger does not move the base";
    // Finger 0 has not moved since landing, so a direction other than zero here could come only
    // from finger 1.
    input->touchMove(1, {800, 900});
    step();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
    input->touchUp(1);
    step();
    EXPECT_TRUE(joystick->isHeld()) << "the second finger lifting does not release it";
    // 100 pixels to the right is the full radius, so the first finger still drives the control
    // after the second has come and gone.
    input->touchMove(0, {400, 400});
    step();
    EXPECT_FLOAT_EQ(joystick->horizontal(), 1.0f);
}

TEST_F(FloatingJoystickTest, ResetClearsTheInputRecentresTheHandleAndWaitsForANewTouch) {
    input->touchDown(0, {300, 400});
    step();
    input->touchMove(0, {380, 400});
    step();
    // 80 of 100 pixels. This is an assertion that stops the test, because the checks after the
    // reset would prove nothing if there were no input to clear.
    ASSERT_FLOAT_EQ(joystick->horizontal(), 0.8f);

    // The results are read with no step in between, so the reset has to clear the direction, the
    // handle and the base within the call.
    joystick->resetInput();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
    EXPECT_EQ(handleRect->localPosition(), engine::Vectors::zero);
    EXPECT_FALSE(baseRect->sceneObject().activeSelf());

    input->touchMove(0, {390, 380});  // the same finger keeps dragging
    step();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0)) << "the old touch no longer drives the control";

    // The reset dropped finger 0 while it was still down, so it must lift and land again before it
    // counts. The new drag goes 50 of 100 pixels up and gives 0.5.
    input->touchUp(0);
    step();
    input->touchDown(0, {600, 600});
    step();
    input->touchMove(0, {600, 650});
    step();
    EXPECT_FLOAT_EQ(joystick->vertical(), 0.5f);
}

// One row of the shaping table: a raw offset where length 1 is full reach, the settings to apply,
// and the direction that should come out. The name is printed when a row fails.
struct ShapeCase {
    const char* name;
    Vector2 raw;
    float deadZone;
    JoystickAxisOptions axes;
    bool snapX, snapY;
    Vector2 expected;
};

TEST_F(FloatingJoystickTest, DeadZoneAxisOptionsAndSnapping) {
    // The rows also fix the order of the steps. With Horizontal, {0.05, 0.9} first becomes {0.05,
    // 0}, which is inside the 0.1 dead zone and gives zero, although the raw offset is well
    // outside it. {3, 4} has length 5 and becomes {0.6, 0.8}. With both snaps on, {-0.4, 0.4} goes
    // to full on both axes, while {0.1, -0.6} is close enough to vertical that x becomes 0.
    const ShapeCase cases[] = {
        {"inside the dead zone", {0.09f, 0.0f}, 0.1f, JoystickAxisOptions::Both, false, false, {0, 0}},
        {"just past the dead zone keeps its size", {0.11f, 0.0f}, 0.1f, JoystickAxisOptions::Both, false, false, {0.11f, 0}},
        {"beyond the range is normalised", {3.0f, 4.0f}, 0.0f, JoystickAxisOptions::Both, false, false, {0.6f, 0.8f}},
        {"horizontal only drops y", {0.3f, 0.9f}, 0.0f, JoystickAxisOptions::Horizontal, false, false, {0.3f, 0}},
        {"vertical only drops x", {0.3f, 0.9f}, 0.0f, JoystickAxisOptions::Vertical, false, false, {0, 0.9f}},
        {"dead zone measured after the axis is dropped", {0.05f, 0.9f}, 0.1f, JoystickAxisOptions::Horizontal, false,
         false, {0, 0}},
        {"snap x near the axis", {0.5f, 0.1f}, 0.0f, JoystickAxisOptions::Both, true, false, {1.0f, 0.1f}},
        {"snap both on a diagonal", {-0.4f, 0.4f}, 0.0f, JoystickAxisOptions::Both, true, true, {-1, 1}},
        {"snap both near vertical drops x", {0.1f, -0.6f}, 0.0f, JoystickAxisOptions::Both, true, true, {0, -1}},
        {"snap y alone leaves x smooth", {0.6f, 0.1f}, 0.0f, JoystickAxisOptions::Both, false, true, {0.6f, 0}},
    };
    // All four settings are written for each row, so no row depends on what the one before it left
    // behind.
    for (const auto& c : cases) {
        joystick->deadZone = c.deadZone;
        joystick->axisOptions = c.axes;
        joystick->snapX = c.snapX;
        joystick->snapY = c.snapY;
        const Vector2 shaped = joystick->shapeInput(c.raw);
        EXPECT_NEAR(shaped.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(shaped.y, c.expected.y, 1e-5f) << c.name;
    }
}

TEST_F(FloatingJoystickTest, SnappingAppliesToTouches) {
    joystick->snapX = true;
    joystick->snapY = true;
    joystick->deadZone = 0.2f;
    input->touchDown(0, {300, 400});
    step();
    // The offset is {0.1, 0.05}, about 0.11 long and under the 0.2 dead zone, so the result must
    // be zero and not a snapped 1.
    input->touchMove(0, {310, 405});  // within the dead zone
    step();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
    // The offset is {0.4, -0.4}, about 0.57 long, so it clears the dead zone and both axes snap to
    // full size with their signs kept.
    input->touchMove(0, {340, 360});  // down-right diagonal
    step();
    EXPECT_EQ(joystick->direction(), Vector2(1, -1));
}

TEST_F(FloatingJoystickTest, KeysAndTheStickFeedItWhileNoFingerOwnsIt) {
    joystick->acceptKeysAndGamepad = true;
    // Two keys held together must not be faster than one: {1, 1} is shortened to length 1, which
    // is 0.7071 on each axis.
    input->setKey(engine::KeyCode::D, true);
    input->setKey(engine::KeyCode::W, true);
    step();
    EXPECT_NEAR(joystick->horizontal(), 0.70710677f, 1e-5f);
    EXPECT_NEAR(joystick->vertical(), 0.70710677f, 1e-5f);
    input->setKey(engine::KeyCode::D, false);
    input->setKey(engine::KeyCode::W, false);
    step();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
    input->setAxis(engine::GamepadAxis::LeftX, -0.5f);
    step();
    EXPECT_FLOAT_EQ(joystick->horizontal(), -0.5f);

    // The stick is still at -0.5 and the finger rests where it landed, so a zero direction shows
    // that the touch replaces the stick and is not added to it.
    input->touchDown(0, {300, 400});  // a finger takes over from the stick
    step();
    step();
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
}

TEST_F(FloatingJoystickTest, DisablingReleasesTheFinger) {
    input->touchDown(0, {300, 400});
    step();
    input->touchMove(0, {400, 400});
    step();
    // The finger is still down in the input source and no frame runs, so disabling has to let go
    // of it at once.
    joystick->setEnabled(false);
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
}

}  // namespace
