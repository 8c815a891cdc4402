/*
 * Checks a source that plays a thumb on an on-screen joystick: steer sets a direction to hold and
 * tap asks for a short press elsewhere. The tests give a command, run frames and read the
 * resulting finger through Input's pointer, so the source is judged by the touches it produces.
 * The finger lands on a rest point, slides at a limited speed and stays within a set reach.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ThumbInputSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::ThumbInputSource;
using engine::Vector2;

class ThumbInputSourceTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ThumbInputSource::Settings settings;
        settings.restPoint = {500, 400};
        settings.reach = 100;
        // At this speed the full reach of 100 pixels takes 10 frames after the landing frame.
        settings.speed = 600;  // 10 pixels per 60 Hz frame
        thumb = std::make_shared<ThumbInputSource>(settings);
        Input::setSource(thumb);
    }
    std::shared_ptr<ThumbInputSource> thumb;
};

TEST_F(ThumbInputSourceTest, LandsOnTheRestPointThenSlidesAtThumbSpeedToTheDeflection) {
    thumb->steer({1, 0});
    step();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vector2(500, 400));
    step();
    EXPECT_NEAR(Input::pointerPosition().x, 510, 1e-3);
    // Twenty more frames at 10 pixels each would bring the finger to x = 710 without a limit; it
    // has to stop at 500 + 100 = 600.
    step(20);
    // Never past the reach: the finger stays within the joystick's range.
    EXPECT_EQ(Input::pointerPosition(), Vector2(600, 400));
    EXPECT_TRUE(Input::pointerHeld());
}

TEST_F(ThumbInputSourceTest, DeflectionIsClampedToTheReachAndZeroLiftsTheFinger) {
    thumb->steer({30, 40});  // length 50: read as the unit vector (0.6, 0.8)
    // The target is (500 + 0.6 x 100, 400 + 0.8 x 100) = (560, 480), 100 pixels from the rest
    // point, so 30 frames are more than enough to arrive.
    step(30);
    EXPECT_NEAR(Input::pointerPosition().x, 560, 1e-3);
    EXPECT_NEAR(Input::pointerPosition().y, 480, 1e-3);
    thumb->steer({0, 0});
    step();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    thumb->steer({-1, 0});
    step();
    EXPECT_TRUE(Input::pointerPressedThisFrame());  // lands again on the rest point
    EXPECT_EQ(Input::pointerPosition(), Vector2(500, 400));
}

// A press is seen only if no finger was down in the frame before, so the steering finger must lift
// for one frame before the tap lands, and the tap must lift before steering resumes. That makes
// four frames: release, press at (100, 200), release, press on the rest point. Steer is not called
// again, so the source has to remember the direction across the tap.
TEST_F(ThumbInputSourceTest, TapLiftsAHeldFingerPressesOneFrameThenGoesBackToSteering) {
    thumb->steer({0, 1});
    step(3);
    thumb->tap({100, 200});
    step();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    step();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vector2(100, 200));
    step();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    step();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vector2(500, 400));
}

}  // namespace
