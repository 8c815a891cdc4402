/*
 * Exercises a camera rig that follows a target, and the main camera that copies the winning rig.
 * The fixture builds one target and one tagged camera, and the tests add rigs, set their fields
 * and advance the engine with step(). Poses are read only after a step, since that is when rigs
 * move and the camera is updated. The first step after a rig gains its target places it at its
 * goal without smoothing, so several tests spend one step on settling before they change anything.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::FollowCameraRig;
using engine::FollowOffsetSpace;
using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

// Compares component by component, so the tolerance bounds each axis and not the distance between
// the points. The checks are non-fatal, so one failure still lets the other axes be reported.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class FollowCameraRigTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The target sits away from the origin and is turned, so an offset taken in the wrong
        // frame or from the wrong point gives a visibly different position.
        target = &makeObject("Target").transform();
        target->setPosition({5, 0, 5});
        target->setRotation(math::euler(0, 90, 0));  // forward is +X
        auto& cameraObject = makeObject("Main Camera");
        // No test hands the camera to a rig; this tag is what marks it as the main one.
        cameraObject.setTag(engine::Camera::kMainCameraTag);
        camera = &cameraObject.addComponent<engine::Camera>();
    }

    // The rig has its target on return but has not moved yet. Fields set before the next step
    // therefore shape the pose it jumps to.
    FollowCameraRig& makeRig(const std::string& name, int priority = 10) {
        auto& rig = makeObject(name).addComponent<FollowCameraRig>();
        rig.priority = priority;
        rig.follow = target;
        return rig;
    }

    engine::Transform* target = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(FollowCameraRigTest, TheOffsetIsTakenInTheTargetsFrameOrInTheWorld) {
    auto& rig = makeRig("Rig");
    // In the target's frame, ten units back is ten units along -X, because forward is +X: (5, 0,
    // 5) becomes (-5, 10, 5). In world space the same offset runs along -Z and gives (5, 10, -5).
    rig.followOffset = {0, 10, -10};
    rig.rotationOffset = {45, 0, 0};
    step();  // a rig that gains a target jumps to its goal
    expectNear(rig.transform().position(), {-5, 10, 5});
    EXPECT_LT(math::angle(rig.transform().rotation(), target->rotation() * math::euler(45, 0, 0)), 0.01f);

    rig.offsetSpace = FollowOffsetSpace::World;
    // The rig already has its target, so it would now ease toward the new goal. Zero smoothing
    // times make it arrive within the single step below.
    rig.positionSmoothTime = 0;
    rig.rotationSmoothTime = 0;
    step();
    expectNear(rig.transform().position(), {5, 10, -5});
    EXPECT_LT(math::angle(rig.transform().rotation(), math::euler(45, 0, 0)), 0.01f);
}

TEST_F(FollowCameraRigTest, PositionSmoothDampClosesInWithoutOvershoot) {
    auto& rig = makeRig("Rig");
    rig.offsetSpace = FollowOffsetSpace::World;
    rig.followOffset = {0, 0, 0};
    rig.positionSmoothTime = 0.3f;
    step();
    expectNear(rig.transform().position(), {5, 0, 5});

    target->setPosition({15, 0, 5});
    float previous = 5.0f;
    step();
    const float afterOne = rig.transform().position().x;
    EXPECT_GT(afterOne, 5.0f);
    EXPECT_LT(afterOne, 15.0f) << "one frame does not reach a goal ten units away";
    previous = afterOne;
    for (int i = 0; i < 180; ++i) {
        step();
        const float x = rig.transform().position().x;
        // Checking against the previous frame as well as the goal catches a swing back, which a
        // look at the final position alone would miss.
        EXPECT_GE(x, previous);
        EXPECT_LE(x, 15.0f + 1e-4f);
        previous = x;
    }
    EXPECT_NEAR(previous, 15.0f, 1e-3f) << "three seconds is ten smoothing times";

    rig.positionSmoothTime = 0;  // rigid
    target->setPosition({-3, 2, 1});
    step();
    expectNear(rig.transform().position(), {-3, 2, 1});
}

TEST_F(FollowCameraRigTest, RotationInterpolatesByStepOverTime) {
    auto& rig = makeRig("Rig");
    rig.offsetSpace = FollowOffsetSpace::Target;
    rig.followOffset = {0, 0, 0};
    rig.rotationOffset = {0, 0, 0};
    rig.rotationSmoothTime = 0.5f;
    step();
    target->setRotation(math::euler(0, 180, 0));  // a 90-degree turn
    // The share of the turn is step over smoothing time: 0.25 / 0.5 = 0.5, so 45 of the 90 degrees
    // remain.
    step(1, 0.25f);                              // half the smoothing time: half way
    EXPECT_NEAR(math::angle(rig.transform().rotation(), target->rotation()), 45.0f, 0.05f);

    // Here the ratio is 0.25 / 0.2 = 1.25, which has to stop at 1 or the rig would turn past its
    // target.
    rig.rotationSmoothTime = 0.2f;  // not longer than the step: there in one step
    step(1, 0.25f);
    EXPECT_LT(math::angle(rig.transform().rotation(), target->rotation()), 0.01f);
}

TEST_F(FollowCameraRigTest, ARigWithoutTargetStandsStillAndLookAtAims) {
    auto& rig = makeRig("Rig");
    rig.follow = nullptr;
    rig.transform().setPosition({1, 2, 3});
    step(10);
    expectNear(rig.transform().position(), {1, 2, 3});

    auto& focus = makeObject("Focus").transform();
    // The rig will stand at (1, 2, 3), so the focus lies ten units along +Z. Moving it to (11, 2,
    // 3) later puts it along +X.
    focus.setPosition({1, 2, 13});
    rig.follow = target;
    rig.lookAt = &focus;
    rig.offsetSpace = FollowOffsetSpace::World;
    rig.followOffset = {0, 0, 0};
    target->setPosition({1, 2, 3});
    step();
    expectNear(rig.transform().forward(), {0, 0, 1});
    focus.setPosition({11, 2, 3});
    rig.rotationSmoothTime = 0;
    step();
    expectNear(rig.transform().forward(), {1, 0, 0});
}

TEST_F(FollowCameraRigTest, TheMainCameraTakesThePoseOfTheLiveRig) {
    auto& low = makeRig("Low", 5);
    low.offsetSpace = FollowOffsetSpace::World;
    low.followOffset = {0, 3, 0};
    // Only this rig sets a field of view, so the camera's value shows which rig is live: 60 under
    // the other one, 40 under this one.
    low.fieldOfView = 40;
    auto& high = makeRig("High", 20);
    high.offsetSpace = FollowOffsetSpace::World;
    high.followOffset = {0, 8, 0};
    step();
    EXPECT_EQ(FollowCameraRig::live(), &high);
    expectNear(camera->transform().position(), {5, 8, 5});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f) << "a rig without a field of view leaves the camera's";

    high.setEnabled(false);
    step();
    EXPECT_EQ(FollowCameraRig::live(), &low);
    expectNear(camera->transform().position(), {5, 3, 5});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);

    high.setEnabled(true);
    // Re-enabling comes after the other rig was enabled, so at 5 against 5 this rig has to win the
    // tie.
    high.priority = 5;  // equal priority: the most recently enabled wins
    step();
    EXPECT_EQ(FollowCameraRig::live(), &high);

    engine::Object::destroy(&high.sceneObject());
    engine::Object::destroy(&low.sceneObject());
    step();
    EXPECT_EQ(FollowCameraRig::live(), nullptr);
    // With no live rig the camera must hold its last pose, so that pose is recorded and compared
    // one step later.
    const Vector3 kept = camera->transform().position();
    step();
    expectNear(camera->transform().position(), kept);
}

TEST_F(FollowCameraRigTest, AShakeMovesTheCameraAcrossItsViewAndFadesWithoutMovingTheRig) {
    auto& rig = makeRig("Rig");
    rig.offsetSpace = FollowOffsetSpace::World;
    rig.followOffset = {0, 8, 0};
    // Without smoothing the rig stays exactly at its goal, so whatever the camera moves comes from
    // the shake.
    rig.positionSmoothTime = 0.0f;
    step();
    const Vector3 rest = camera->transform().position();
    rig.shake(0.2f, 0.2f);
    float widest = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {  // a tenth of a second
        step();
        const Vector3 offset = camera->transform().position() - rest;
        widest = std::max(widest, glm::length(offset));
        // The shake may reach 0.2 on both axes across the view, so the diagonal limit is 0.2 times
        // the square root of two, about 0.283.
        EXPECT_LE(glm::length(offset), 0.2f * 1.4143f);
        // Across the view only: never toward or away from what it looks at.
        EXPECT_NEAR(glm::dot(offset, camera->transform().forward()), 0.0f, 1e-4f);
        expectNear(rig.transform().position(), rest);
    }
    // The checks in the loop would also pass if nothing moved, so this one demands a visible
    // shake.
    EXPECT_GT(widest, 0.05f);
    step(12);  // past its end: the camera is back on the rig
    expectNear(camera->transform().position(), rest);
    EXPECT_EQ(rig.shakeOffset(), Vector3(0.0f));
}

}  // namespace
