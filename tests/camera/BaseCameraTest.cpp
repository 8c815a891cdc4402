/*
 * Checks how a single camera rig follows a target, glides to a new one and switches its components
 * on and off. Each test starts from a target at (2, 0, 3) turned 90 degrees about Y, so that its
 * forward is +X, and from a rig that picks up its target and offset while it is constructed. A
 * test then moves or replaces the target, steps the engine and compares the rig's pose with
 * hand-worked positions. The presets are static and carry over between tests, so set-up writes
 * both again each time.
 */
#include <gtest/gtest.h>

#include "tests/camera/CameraTestSupport.h"

namespace {

using camera_test::CameraType;
using engine::Vector3;
namespace math = engine::math;

// Each axis is checked by itself, so a failure shows which one is off.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A rig whose fields a scene document would set before creation.
class PresetRig : public MainCamera {
public:
    // These are static because addComponent constructs the rig itself and the tests pass it no
    // arguments. Set them before the rig is made; later changes reach only rigs made afterwards.
    static inline engine::Transform* presetTarget = nullptr;
    static inline Vector3 presetOffset{0.0f};
    // The values go in during construction because the rig places itself when it is created,
    // before a test could call a setter.
    PresetRig() {
        _target = presetTarget;
        _positionOffset = presetOffset;
    }
    [[nodiscard]] Vector3 initialTargetPosition() const { return _initialTargetPosition; }
    void lockY() { _followY = false; }
};

class BaseCameraTest : public camera_test::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        target = &makeObject("Player").transform();
        target->setPosition({2, 0, 3});
        target->setRotation(math::euler(0, 90, 0));
        PresetRig::presetTarget = target;
        PresetRig::presetOffset = {0, 5, -4};
    }
    engine::Transform* target = nullptr;
};

TEST_F(BaseCameraTest, CreationMakesTheTransitionTargetAndPlacesTheCameraInTheTargetsFrame) {
    auto& rig = makeRig<PresetRig>("Main", CameraType::Main);
    ASSERT_NE(rig.transitionTarget(), nullptr);
    EXPECT_EQ(rig.transitionTarget()->sceneObject().name(), "__TransitionTarget_Main");
    EXPECT_EQ(rig.transitionTarget()->parent(), &rig.transform());
    expectNear(rig.transform().position(), {2 - 4, 5, 3});  // -4 along the target's forward (+X)
    EXPECT_LT(math::angle(rig.transform().rotation(), target->rotation()), 0.01f);
    expectNear(rig.initialTargetPosition(), {2, 0, 3});
}

TEST_F(BaseCameraTest, AnAxisThatIsNotFollowedKeepsTheTargetsStartingValue) {
    auto& rig = makeRig<PresetRig>("Main", CameraType::Main);
    rig.lockY();
    // X follows to 6 - 4 = 2, while Y stays at the starting height 0 plus the offset 5. A followed
    // Y would give 7 + 5 = 12.
    target->setPosition({6, 7, 3});  // the target climbs
    step();
    expectNear(rig.transform().position(), {6 - 4, 5, 3});

    // A rig made without a target locks to the origin.
    PresetRig::presetTarget = nullptr;
    auto& late = makeRig<PresetRig>("Late", CameraType::Transition);
    late.lockY();
    // Taking a target later does not renew the locked height. It stays at the origin's 0, so the
    // camera ends at 0 + 5 = 5 although the target is at height 7.
    late.changeTarget(target);
    step();
    expectNear(late.transform().position(), {2, 5, 3});
}

TEST_F(BaseCameraTest, AGlideTakesOneSecondAndASecondGlideStartsWhereTheFirstHadGot) {
    auto& rig = makeRig<PresetRig>("Main", CameraType::Main);
    // With no offset the camera sits right on the point it follows, so the positions below are
    // those of the glide itself.
    rig.setPositionOffset({0, 0, 0});
    auto& other = makeObject("Other").transform();
    other.setPosition({12, 0, 3});
    other.setRotation(math::euler(0, 90, 0));

    rig.changeTarget(&other, false);
    EXPECT_TRUE(rig.targetTransitionActive());
    // During a glide the rig follows its own transition target, which moves towards the requested
    // one. The requested target takes over on arrival.
    EXPECT_EQ(rig.target(), rig.transitionTarget());
    step(1, 0.25f);  // fraction 0 at the first step
    expectNear(rig.transform().position(), {2, 0, 3});
    // One quarter of the way from x = 2 to x = 12 is 2 + 0.25 * 10 = 4.5, and the next step
    // reaches the middle at 7.
    step(1, 0.25f);
    expectNear(rig.transform().position(), {4.5f, 0, 3});
    step(1, 0.25f);
    expectNear(rig.transform().position(), {7, 0, 3});

    auto& third = makeObject("Third").transform();
    third.setPosition({7, 0, 13});
    third.setRotation(math::euler(0, 90, 0));
    rig.changeTarget(&third, false);  // from the transition target, now at (7, 0, 3)
    // The second glide has its own full second and again spends its first step at fraction 0. It
    // covers z from 3 to 13, so a quarter gives 5.5 and three quarters give 10.5.
    step(1, 0.25f);
    expectNear(rig.transform().position(), {7, 0, 3});
    step(1, 0.25f);
    expectNear(rig.transform().position(), {7, 0, 5.5f});
    step(2, 0.25f);
    expectNear(rig.transform().position(), {7, 0, 10.5f});
    EXPECT_TRUE(rig.targetTransitionActive());
    // This is the fifth step of 0.25, because the first one did not advance. The fraction reaches
    // 1 here, the glide ends and the third object becomes the target.
    step(1, 0.25f);
    expectNear(rig.transform().position(), {7, 0, 13});
    EXPECT_FALSE(rig.targetTransitionActive());
    EXPECT_EQ(rig.target(), &third);
}

TEST_F(BaseCameraTest, NoTargetStopsTheFollowAndTheSmoothedRotationCanArriveInOneStep) {
    auto& rig = makeRig<PresetRig>("Main", CameraType::Main);
    rig.changeTarget(nullptr, true);
    const Vector3 kept = rig.transform().position();
    // The old target moves far away, so a rig that still followed it would clearly leave the kept
    // position.
    target->setPosition({40, 0, 40});
    step(5);
    expectNear(rig.transform().position(), kept);

    rig.changeTarget(target);
    rig.setSmoothFollow(true);
    // A rotation time equal to one frame lets the turn finish within a single step. Position is
    // smoothed separately and must still be on its way after that step.
    rig.setRotationTime(kFrame);  // not longer than the step
    target->setRotation(math::euler(0, 200, 0));
    step();
    EXPECT_LT(math::angle(rig.transform().rotation(), target->rotation()), 0.01f);
    const float before = math::distance(rig.transform().position(), target->position() + target->rotation() * Vector3(0, 5, -4));
    EXPECT_GT(before, 0.1f) << "the smoothed position does not jump";
}

TEST_F(BaseCameraTest, AStoppedCameraDoesNotMoveAndDisablingSwitchesCameraAndListenerOff) {
    // The camera and the listener are added before the rig, because the rig looks for them when it
    // is created.
    auto& object = makeObject("Main", &parent->transform());
    auto& camera = object.addComponent<engine::Camera>();
    auto& listener = object.addComponent<engine::AudioListener>();
    auto& rig = object.addComponent<PresetRig>();  // caches both on creation
    rig.stopFollow();
    const Vector3 kept = rig.transform().position();
    target->setPosition({-9, 0, 0});
    step();
    expectNear(rig.transform().position(), kept);
    // Following again needs no catching up: one step puts the camera at the full offset, x = -9 -
    // 4 = -13.
    rig.startFollow();
    step();
    expectNear(rig.transform().position(), {-9 - 4, 5, 0});

    rig.disableCamera();
    EXPECT_FALSE(listener.enabled());
    EXPECT_FALSE(camera.enabled());
    rig.enableCamera();
    EXPECT_TRUE(listener.enabled());
    EXPECT_TRUE(camera.enabled());
    rig.setFOV(35);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 35.0f);
}

}  // namespace
