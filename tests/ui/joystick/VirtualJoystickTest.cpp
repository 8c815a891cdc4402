/*
 * Checks an on-screen joystick that appears under the finger and turns drags into a state, a
 * direction, an angle and a knob offset. The fixture wires the component to an event trigger
 * covering the canvas, a canvas scaler and two images, then runs one step so that it starts. Most
 * checks send scripted touches through the trigger; the last test calls the pointer handlers
 * directly. A press makes one pointer the owner, its moves are measured from the base, and a
 * release hides the joystick again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"
#include "ui/joystick/VirtualJoystick.h"

namespace {

using engine::Vector2;

// Reference resolution 1000 x 2000: base 200, knob 100, dead zone 20, knob travel 50.
class VirtualJoystickTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Input::setSource(input);
        auto& canvas = ui_test::makeCanvas("Canvas");
        scaler = &canvas.sceneObject().addComponent<engine::CanvasScaler>();
        // Set before the first step, because start derives its sizes from the reference
        // resolution.
        scaler->referenceResolution = {1000, 2000};
        auto& area = ui_test::makeRect("Area", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
        area.sceneObject().addComponent<engine::Image>();
        trigger = &area.sceneObject().addComponent<engine::EventTrigger>();
        auto& base = ui_test::makeRect("Base", area);
        auto& knob = ui_test::makeRect("Knob", base);
        joystick = &makeObject("Joystick").addComponent<VirtualJoystick>();
        joystick->parent = trigger;
        joystick->canvasScaler = scaler;
        joystick->joystick = &base.sceneObject().addComponent<engine::Image>();
        joystick->joystickInside = &knob.sceneObject().addComponent<engine::Image>();
        step();  // start
    }

    // The knob's position is relative to the base, so it is the displacement itself, while base()
    // is a position on the screen.
    Vector2 knob() const { return Vector2(joystick->joystickInside->transform().localPosition()); }
    Vector2 base() const { return Vector2(joystick->joystick->transform().position()); }

    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();
    engine::CanvasScaler* scaler = nullptr;
    engine::EventTrigger* trigger = nullptr;
    VirtualJoystick* joystick = nullptr;
};

TEST_F(VirtualJoystickTest, SizesComeFromTheReferenceResolutionAndStartHidden) {
    EXPECT_FLOAT_EQ(joystick->joystickSize, 200.0f);
    EXPECT_FLOAT_EQ(joystick->insideSize, 100.0f);
    EXPECT_FLOAT_EQ(joystick->deadZoneSize, 20.0f);
    // A hundred times the reference width: by default the base in effect stays where the finger
    // first landed.
    EXPECT_FLOAT_EQ(joystick->maxDistance, 100000.0f);
    EXPECT_FLOAT_EQ(joystick->insideMaxDistance, 50.0f);
    EXPECT_EQ(joystick->joystick->rectTransform()->rect().size(), Vector2(200, 200));
    EXPECT_EQ(joystick->joystickInside->rectTransform()->rect().size(), Vector2(100, 100));
    EXPECT_FALSE(joystick->joystick->sceneObject().activeSelf());
    // One drag listener shows that start has connected the joystick to the trigger.
    EXPECT_EQ(trigger->trigger(engine::EventTriggerType::Drag).listenerCount(), 1u);
}

TEST_F(VirtualJoystickTest, DragDistancesGiveStatesKnobOffsetsAndAngles) {
    input->touchDown(0, {300, 400});
    step();
    EXPECT_EQ(joystick->state, VirtualJoystickState::DEAD_ZONE);
    EXPECT_EQ(joystick->startId, 0);
    // The base jumps to the press point, which becomes the origin for the distances below.
    EXPECT_EQ(base(), Vector2(300, 400));
    EXPECT_TRUE(joystick->joystick->sceneObject().activeSelf());

    struct Case {
        Vector2 to;
        VirtualJoystickState state;
        Vector2 knob;
        float angle;
    };
    // Distances from the press at (300, 400) are 10, 30, 50 and 200, against a dead zone of 20 and
    // a knob travel of 50. Angles are in degrees, counted from the right with up as positive.
    const Case cases[] = {
        {{310, 400}, VirtualJoystickState::DEAD_ZONE, {10, 0}, 0.0f},   // inside the dead zone
        {{300, 430}, VirtualJoystickState::ACTIVE, {0, 30}, 90.0f},     // past it, knob under the finger
        {{250, 400}, VirtualJoystickState::ACTIVE, {-50, 0}, 180.0f},   // exactly the knob's travel
        {{300, 200}, VirtualJoystickState::ACTIVE, {0, -50}, -90.0f},   // beyond: pinned to the rim
    };
    for (const auto& c : cases) {
        input->touchMove(0, c.to);
        step();
        EXPECT_EQ(joystick->state, c.state) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(knob().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob().y, c.knob.y, 1e-3f);
        EXPECT_NEAR(joystick->angle, c.angle, 1e-3f);
        // The direction has length 1 whatever the distance, even within the dead zone, so callers
        // have to look at the state to tell a resting finger from a drag.
        const Vector2 towards = glm::normalize(c.to - Vector2(300, 400));
        EXPECT_NEAR(joystick->direction.x, towards.x, 1e-5f);
        EXPECT_NEAR(joystick->direction.y, towards.y, 1e-5f);
    }

    input->touchUp(0);
    step();
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
    EXPECT_EQ(joystick->direction, Vector2(0, 0));
    EXPECT_NEAR(joystick->angle, -90.0f, 1e-3f) << "the angle keeps its last value";
    EXPECT_EQ(joystick->startId, -1);
    EXPECT_FALSE(joystick->joystick->sceneObject().activeSelf());
}

TEST_F(VirtualJoystickTest, TheBaseFollowsAFingerBeyondTheFollowDistance) {
    joystick->followDistanceScreenRatio = 0.1f;  // 100 pixels
    // Start is run again because the follow distance is worked out there: 0.1 × 1000 = 100.
    joystick->start();
    input->touchDown(0, {300, 400});
    step();
    input->touchMove(0, {550, 400});
    step();
    // The finger is 250 from the press, 150 more than allowed, so the base moves from 300 to 450
    // and the start position moves with it. The remaining 100 still exceed the knob's travel,
    // which keeps the knob at 50.
    EXPECT_EQ(base(), Vector2(450, 400)) << "the base stays the follow distance behind";
    EXPECT_EQ(joystick->startPosition, Vector2(450, 400));
    EXPECT_EQ(joystick->state, VirtualJoystickState::ACTIVE);
    EXPECT_NEAR(knob().x, 50.0f, 1e-3f);
}

TEST_F(VirtualJoystickTest, OtherPointersAndZeroDisplacementAndForcedRelease) {
    engine::PointerEventData down{.pointerId = 3, .position = {500, 500}};
    // Pointer 3 presses and becomes the owner, so the move by pointer 4 must have no effect.
    joystick->onPointerDown(down);
    engine::PointerEventData other{.pointerId = 4, .position = {700, 500}};
    joystick->onPointerMove(other);
    EXPECT_EQ(joystick->direction, Vector2(0, 0)) << "another pointer's move is ignored";

    // The same point as the press. A zero vector has no direction to normalize, so the result has
    // to be exactly (0, 0).
    engine::PointerEventData still{.pointerId = 3, .position = {500, 500}};
    joystick->onPointerMove(still);
    EXPECT_EQ(joystick->direction, Vector2(0, 0));
    EXPECT_EQ(joystick->state, VirtualJoystickState::DEAD_ZONE);

    // Releases without a pointer event. The owner is dropped too, so a late move with the old id
    // no longer counts.
    joystick->forcePointerUp();
    EXPECT_EQ(joystick->state, VirtualJoystickState::INACTIVE);
    engine::PointerEventData later{.pointerId = 3, .position = {600, 500}};
    joystick->onPointerMove(later);
    EXPECT_EQ(joystick->direction, Vector2(0, 0)) << "moves after the release are ignored";
}

}  // namespace
