/*
 * Checks how Input turns the raw state of its source into per-frame answers: presses, holds and
 * releases, touch phases with their movement, mouse buttons, keys, wheel and axes. Each test
 * changes the source first and then calls step, since Input takes up the change when a frame runs;
 * questions about "this frame" refer to the latest step. Most tests drive the scripted source that
 * the fixture installs, while the test with many fingers swaps in a replayed recording.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public testing_support::EngineFixture {
protected:
    // This override hides the base version, so the base SetUp has to be called by name or the
    // engine setup would be skipped.
    void SetUp() override {
        EngineFixture::SetUp();
        Input::setSource(source);
    }
    // Created with the fixture object, so it exists before SetUp runs. GoogleTest builds a new
    // fixture for each test, so no finger or key stays down from one test to the next.
    std::shared_ptr<engine::ScriptedInputSource> source = std::make_shared<engine::ScriptedInputSource>();
};

// The pointer counts as held while at least one finger is down. Pressed is reported when the first
// finger lands and released when the last one lifts. When finger 0 lifts while finger 1 stays, the
// pointer moves over to finger 1 at (50, 60) without a release.
TEST_F(InputTest, PrimaryPointerPressHoldAndReleaseAreSeenInTheirFramesOnly) {
    step();
    EXPECT_FALSE(Input::pointerHeld());
    source->touchDown(0, {10, 20});
    step();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 20));
    source->touchDown(1, {50, 60});  // a second finger is no new press
    step();
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::touchCount(), 2);
    source->touchUp(0);
    step();
    EXPECT_FALSE(Input::pointerReleasedThisFrame());  // finger 1 still holds
    EXPECT_EQ(Input::pointerPosition(), Vector2(50, 60));
    source->touchUp(1);
    step();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vector2(50, 60));  // the last known one
    step();
    EXPECT_FALSE(Input::pointerReleasedThisFrame());
}

TEST_F(InputTest, TouchesCarryPhasesAndMovement) {
    source->touchDown(3, {0, 0});
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    source->touchMove(3, {5, -2});
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(5, -2));
    source->touchUp(3);
    step();
    // A lifted finger stays listed for one frame with the phase Ended and is gone in the next.
    // This is an ASSERT because getTouch(0) below relies on that entry.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Phases come from comparing a frame with the one before it, matched by finger id. The second
// frame lists the old fingers in reverse, so matching by list position would give wrong phases.
// The size also makes slow matching noticeable: scanning the whole previous frame for each finger
// could take up to 20,000 x 20,000 = 400 million comparisons.
TEST_F(InputTest, AReplayedFrameWithManyFingersGivesEachItsPhase) {
    // Twenty thousand fingers go down, then the even ones move, the odd ones hold and new ones
    // join; then every finger lifts.
    constexpr int kFingers = 20'000;
    std::vector<engine::RawTouch> down, next;
    for (int i = 0; i < kFingers; ++i) down.push_back({i, Vector2(static_cast<float>(i), 0.0f)});
    // Even ids shift by 1 in x and odd ids keep their place. Whole numbers of this size are exact
    // in a float, so the movement is exactly 1 or 0.
    for (int i = kFingers - 1; i >= 0; --i)
        next.push_back({i, Vector2(static_cast<float>(i) + (i % 2 == 0 ? 1.0f : 0.0f), 0.0f)});
    for (int i = kFingers; i < kFingers + 10; ++i) next.push_back({i, Vector2(0.0f, 5.0f)});
    engine::InputRecording recording;
    recording.addFrame(down);
    recording.addFrame(next);
    recording.addFrame({});
    Input::setSource(std::make_shared<engine::ReplayInputSource>(std::move(recording)));

    auto countPhases = [] {
        // A phase that no touch has gets no entry, so comparing whole maps also proves that no
        // unexpected phase occurred.
        std::map<TouchPhase, int> phases;
        for (const engine::Touch& touch : Input::touches()) ++phases[touch.phase];
        return phases;
    };
    step();
    EXPECT_EQ(countPhases(), (std::map<TouchPhase, int>{{TouchPhase::Began, kFingers}}));
    step();
    EXPECT_EQ(countPhases(), (std::map<TouchPhase, int>{{TouchPhase::Began, 10},
                                                        {TouchPhase::Moved, kFingers / 2},
                                                        {TouchPhase::Stationary, kFingers / 2}}));
    // The touches keep the order of the source's frame: index 0 is finger 19,999, which is odd and
    // held still, and index 1 is finger 19,998, which moved by 1.
    EXPECT_EQ(Input::getTouch(1).fingerId, kFingers - 2);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, Vector2(1.0f, 0.0f));
    step();
    // The recorded frame is empty, so these touches come from the frame before: 20,000 old fingers
    // and 10 new ones, still in that frame's order.
    EXPECT_EQ(countPhases(), (std::map<TouchPhase, int>{{TouchPhase::Ended, kFingers + 10}}));
    EXPECT_EQ(Input::getTouch(0).fingerId, kFingers - 1);
}

// The four kinds of input are set before a single step, so they arrive in the same frame. Buttons
// and keys stay down until they are switched off, whereas a scroll counts for one frame and then
// reads zero without being reset.
TEST_F(InputTest, MouseKeysWheelAndAxes) {
    source->setMouseButton(engine::MouseButton::Right, true);
    source->setKey(engine::KeyCode::Space, true);
    source->scroll({0, 2});
    source->setAxis(engine::GamepadAxis::LeftX, 1.5f);
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(engine::MouseButton::Right));
    EXPECT_FALSE(Input::getMouseButton(engine::MouseButton::Left));
    EXPECT_TRUE(Input::getKeyDown(engine::KeyCode::Space));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_FLOAT_EQ(Input::getAxis(engine::GamepadAxis::LeftX), 1.0f);  // clamped
    EXPECT_FLOAT_EQ(Input::getAxis(engine::GamepadAxis::RightY), 0.0f);
    source->setMouseButton(engine::MouseButton::Right, false);
    source->setKey(engine::KeyCode::Space, false);
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(engine::MouseButton::Right));
    EXPECT_TRUE(Input::getKeyUp(engine::KeyCode::Space));
    EXPECT_FALSE(Input::getKey(engine::KeyCode::Space));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));  // the wheel moved in one frame only
}

}  // namespace
