/*
 * Tests how a camera manager gathers the rigs under a tagged parent and moves control between them
 * at once, by a queued blend or by a push and pop stack. Most tests use a manager over a test enum
 * with cameras A and B, while the rest use the game's own manager and its events. Rigs must exist
 * under the parent before initialize is called. A timed switch changes the current camera at the
 * request, but the view travels on a separate blend camera while frames are stepped, and the
 * arriving camera is enabled at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/FollowCameraRig.h"
#include "game/shared/Events.h"
#include "tests/camera/CameraTestSupport.h"

namespace {

using camera_test::CameraType;
using camera_test::Rig;
using engine::Vector3;

// Compares axis by axis, because stepped blends leave small rounding errors.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The base manager with a third camera type, so that a switch between two non-transition
// cameras can be tested.
enum class TestCameraType : int32_t { Blend = 0, A = 1, B = 2, Never = 3 };
using TestRig = Vexlo::BaseCamera<TestCameraType>;
using TestManager = Vexlo::BaseCameraManager<TestCameraType>;
}  // namespace
// The macros stand at global scope, so the unnamed namespace is closed before them and opened
// again after. TestCameraType can still be named here because the members of an unnamed namespace
// are visible in the scope around it.
ENGINE_REFLECT_DEFINE_TEMPLATE(Vexlo::BaseCamera<TestCameraType>)
ENGINE_REFLECT_DEFINE_TEMPLATE(Vexlo::BaseCameraManager<TestCameraType>)
namespace {

class CameraManagerTest : public camera_test::CameraFixture {
protected:
    // The rig goes under the shared parent because initialize looks for rigs among that parent's
    // children. Its type and transition flag are set here, so they are in place before the manager
    // reads them.
    TestRig& makeTestRig(const std::string& name, TestCameraType type, bool transition, float fov, Vector3 at) {
        auto& object = makeObject(name, &parent->transform());
        object.transform().setPosition(at);
        object.addComponent<engine::Camera>().setFieldOfView(fov);
        auto& rig = object.addComponent<TestRig>();
        rig.setType(type);
        rig.setTransitionCamera(transition);
        return rig;
    }

    /// Blend camera, A at the origin (fov 40), B at (10, 0, 0) (fov 80), then initialize.
    TestManager& makeManaged() {
        // The creation order matters. Initialize makes the first child live, which is the blend
        // camera, and the instant switch below then makes A current. The blend camera waits at
        // height 50, off the line from A to B, so a position on that line can only come from a
        // blend.
        blend = &makeTestRig("Blend", TestCameraType::Blend, true, 60, {0, 50, 0});
        a = &makeTestRig("A", TestCameraType::A, false, 40, {0, 0, 0});
        b = &makeTestRig("B", TestCameraType::B, false, 80, {10, 0, 0});
        auto& manager = makeObject("Manager").addComponent<TestManager>();
        manager.initialize();
        manager.switchCamera(TestCameraType::A, 0);
        return manager;
    }

    // Reads the switch on the Camera component. Push and pop work on the active state of the scene
    // objects, so their test checks that instead.
    static bool on(const TestRig& rig) { return rig.camera()->enabled(); }

    TestRig* blend = nullptr;
    TestRig* a = nullptr;
    TestRig* b = nullptr;
    // Names of the cameras that the callbacks reported, in order of arrival.
    std::vector<std::string> arrivals;
};

TEST_F(CameraManagerTest, InitializeCollectsTheChildrenInOrderAndMakesTheFirstLive) {
    // The transition rig is made first, so it is the first child and becomes the current camera.
    auto& transition = makeRig("Transition", CameraType::Transition, true);
    auto& main = makeRig("Main", CameraType::Main);
    auto& manager = makeObject("Manager").addComponent<CameraManager>();
    manager.initialize();
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "Camera: Transition added list."));
    EXPECT_TRUE(log().contains(engine::LogLevel::Info, "Camera: Main added list."));
    ASSERT_EQ(manager.selectedCameras().size(), 2u);
    EXPECT_EQ(manager.transitionCamera(), &transition);
    EXPECT_EQ(manager.currentCamera(), &transition);
    EXPECT_TRUE(live(transition));
    EXPECT_FALSE(live(main));
    EXPECT_EQ(manager.bringCamera(CameraType::Main), &main);
    EXPECT_EQ(manager.activeCamera(), transition.camera());

    manager.initialize();  // a repeated call keeps the rigs it manages
    step();
    EXPECT_EQ(manager.bringCamera(CameraType::Main), &main);
}

TEST_F(CameraManagerTest, ConfigurationFaultsRaiseErrors) {
    auto& manager = makeObject("Manager").addComponent<TestManager>();
    // An initialize that failed can be called again. The second call fails for a different reason,
    // because the parent now has a child but that child has no rig.
    EXPECT_THROW(manager.initialize(), engine::EngineError) << "no cameras under the parent";
    makeObject("Bare", &parent->transform());
    EXPECT_THROW(manager.initialize(), engine::EngineError) << "a child without a rig";

    // Without the tag a new manager cannot find the parent. This is logged while the component is
    // being added and does not throw.
    parent->setTag("Untagged");
    makeObject("Second").addComponent<CameraManager>();
    EXPECT_TRUE(log().containsFragment("[CameraManager::Awake] No scene object is tagged 'CameraParentTag'."));
}

TEST_F(CameraManagerTest, BringCameraFailsForUnknownAndForDestroyedCameras) {
    auto& manager = makeManaged();
    EXPECT_THROW(manager.bringCamera(TestCameraType::Never), engine::EngineError);
    // A frame runs between the destruction and the lookup, so the manager is asked for a camera
    // that it once collected and that is now gone.
    engine::Object::destroy(&b->sceneObject());
    step();
    try {
        manager.bringCamera(TestCameraType::B);
        // Without this line the test would pass silently if nothing was thrown, since the checks
        // are in the catch block.
        FAIL() << "no error";
    } catch (const engine::EngineError& e) {
        // The base manager prints the enum's number, and B is 2.
        EXPECT_STREQ(e.what(), "[CameraManager::bringCamera] '2' camera cannot be found!");
    }
}

TEST_F(CameraManagerTest, TheGameManagersMessagesNameTheCameraType) {
    makeRig("Transition", CameraType::Transition, true);
    auto& main = makeRig("Main", CameraType::Main);
    auto& game = makeObject("Manager").addComponent<CameraManager>();
    game.initialize();
    engine::Object::destroy(&main.sceneObject());
    step();
    try {
        // The switch looks its camera up through bringCamera, so the error carries that method's
        // name. The game's manager puts the type's name, Main, where the base manager prints a
        // number.
        game.switchCamera(CameraType::Main, 0);
        FAIL() << "no error";
    } catch (const engine::EngineError& e) {
        EXPECT_STREQ(e.what(), "[CameraManager::bringCamera] 'Main' camera cannot be found!");
    }
}

TEST_F(CameraManagerTest, AnInstantSwitchAndASwitchToTheCurrentCameraCallBackAtOnce) {
    auto& manager = makeManaged();
    // A duration of 0 skips the blend. The callback has run by the time the call returns, since no
    // frame is stepped before the check.
    manager.switchCamera(TestCameraType::B, 0, engine::Ease::Linear, [&](TestRig* to) { arrivals.push_back(to->name()); });
    EXPECT_EQ(arrivals, (std::vector<std::string>{"B"}));
    EXPECT_FALSE(on(*a));
    EXPECT_TRUE(on(*b));
    EXPECT_EQ(manager.currentCamera(), b);

    // B is already current, so the two seconds are ignored: the callback runs at once and nothing
    // is queued.
    manager.switchCamera(TestCameraType::B, 2.0f, engine::Ease::Linear, [&](TestRig* to) { arrivals.push_back(to->name()); });
    EXPECT_EQ(arrivals.size(), 2u) << "no blend to the current camera";
    EXPECT_EQ(manager.queuedTransitions(), 0u);
}

TEST_F(CameraManagerTest, ABlendEasesPositionRotationAndFieldOfViewThenHandsOver) {
    auto& manager = makeManaged();
    // B is turned by 90 degrees so that the halfway rotation can be checked as 45.
    b->transform().setRotation(engine::math::euler(0, 90, 0));
    manager.switchCamera(TestCameraType::B, 1.0f, engine::Ease::Linear, [&](TestRig* to) { arrivals.push_back(to->name()); });
    EXPECT_EQ(manager.currentCamera(), b) << "current changes at the request";
    EXPECT_TRUE(on(*blend));
    EXPECT_FALSE(on(*a));
    EXPECT_FALSE(on(*b));

    // Two steps make half of the one second blend: x is 5 between 0 and 10, and the field of view
    // is 40 + 0.5 * 40 = 60. The first step already counts here.
    step(2, 0.25f);
    expectNear(blend->transform().position(), {5, 0, 0});
    EXPECT_NEAR(engine::math::angle(blend->transform().rotation(), engine::math::euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(blend->FOV(), 60.0f);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(manager.busy());

    // The end pose is read again on each step, so three quarters of the way to the new x of 20 is
    // 15. Had the end been fixed at the request, the position would be 7.5.
    b->transform().setPosition({20, 0, 0});  // the blend tracks a moving end
    step(1, 0.25f);
    expectNear(blend->transform().position(), {15, 0, 0});
    step(1, 0.25f);
    expectNear(blend->transform().position(), {20, 0, 0});
    EXPECT_EQ(arrivals, (std::vector<std::string>{"B"}));
    EXPECT_FALSE(on(*blend));
    EXPECT_TRUE(on(*b));
    EXPECT_FALSE(manager.busy());
}

TEST_F(CameraManagerTest, BlendsQueueAndRunOneAfterAnother) {
    auto& manager = makeManaged();
    auto record = [&](TestRig* to) { arrivals.push_back(to->name()); };
    manager.switchCamera(TestCameraType::B, 0.5f, engine::Ease::Linear, record);
    // This request comes before the first blend has run a frame. It waits its turn, and the count
    // of 2 includes the blend in front.
    manager.switchCamera(TestCameraType::A, 0.5f, engine::Ease::Linear, record);
    EXPECT_EQ(manager.queuedTransitions(), 2u);
    // Half a second ends only the first blend. The second has not yet begun, so B is live for now.
    step(2, 0.25f);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(on(*b)) << "the arriving camera is enabled at the end of its blend";
    step(1, 0.25f);  // the next blend starts from B and disables it
    EXPECT_FALSE(on(*b));
    expectNear(blend->transform().position(), {5, 0, 0});
    // The second blend runs back from x = 10 to x = 0. It was at 5 after one step of its half
    // second, and this step completes it.
    step(1, 0.25f);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(on(*a));
}

TEST_F(CameraManagerTest, AnOvershootingCurveEndsTheBlendWhenItFirstReachesOne) {
    auto& manager = makeManaged();
    // With the usual overshoot constant of 1.70158, out-back first crosses 1 at about 0.37 of the
    // duration, so about four steps of 0.1 seconds are enough.
    manager.switchCamera(TestCameraType::B, 1.0f, engine::Ease::OutBack, [&](TestRig* to) { arrivals.push_back(to->name()); });
    int frames = 0;
    // The limit of 20 frames stops the loop if the callback does not come.
    while (arrivals.empty() && frames < 20) {
        step(1, 0.1f);
        ++frames;
    }
    EXPECT_LT(frames, 10) << "out-back passes 1 before the duration is over";
    expectNear(blend->transform().position(), {10, 0, 0});  // the pose is clamped to the two ends
}

TEST_F(CameraManagerTest, AnInstantSwitchDuringABlendLeavesTheBlendToFinish) {
    auto& manager = makeManaged();
    manager.switchCamera(TestCameraType::B, 1.0f);
    step(2, 0.25f);
    // The blend is half done here. The instant switch makes A current but takes nothing off the
    // queue. When the blend arrives it enables B, yet it does not write the current camera again,
    // because that was set when the blend was requested.
    manager.switchCamera(TestCameraType::A, 0);
    EXPECT_EQ(manager.queuedTransitions(), 1u);
    step(2, 0.25f);
    EXPECT_TRUE(on(*b)) << "the running blend still enables its own arriving camera";
    EXPECT_EQ(manager.currentCamera(), a);
}

TEST_F(CameraManagerTest, PushAndPopSwitchObjectsAndIgnoreACoveredCurrentCamera) {
    auto& manager = makeManaged();
    // A push deactivates the scene object of the camera it covers and activates the new one. After
    // B and then A are pushed, the covered cameras are A and B, with A current.
    manager.pushCamera(TestCameraType::B);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_TRUE(b->sceneObject().activeSelf());
    manager.pushCamera(TestCameraType::A);  // covers B
    EXPECT_EQ(manager.currentCamera(), a);
    manager.pushCamera(TestCameraType::B);  // A is on the stack already: nothing happens
    EXPECT_EQ(manager.currentCamera(), a);
    EXPECT_FALSE(b->sceneObject().activeSelf());

    // Two pushes took effect, so two pops go back to B and then to A. A third pop has nothing to
    // return to and throws.
    manager.popCamera();
    EXPECT_EQ(manager.currentCamera(), b);
    EXPECT_TRUE(b->sceneObject().activeSelf());
    manager.popCamera();
    EXPECT_EQ(manager.currentCamera(), a);
    EXPECT_THROW(manager.popCamera(), engine::EngineError);
}

TEST_F(CameraManagerTest, TheBaseManagerBlendsOnChangeCameraButTheGameManagerDoesNot) {
    auto& manager = makeManaged();
    // No duration is given with the event, so the manager uses its own. The request is queued like
    // any timed switch and is complete after four steps of 0.25 seconds.
    Vexlo::Event<TestCameraType> change("ChangeCamera", TestCameraType::B);
    Vexlo::VexloExtensions::dispatchEvent<TestCameraType>(engine::Ref<engine::Component>(&manager), change);
    EXPECT_EQ(manager.queuedTransitions(), 1u);
    step(4, 0.25f);
    EXPECT_TRUE(on(*b));
}

TEST_F(CameraManagerTest, TheGameManagerIgnoresChangeCamera) {
    // Main is made first and so becomes current. The event asks for the other camera, so any
    // reaction to it would show up in the queue or in the current camera.
    makeRig("Main", CameraType::Main);
    makeRig("Transition", CameraType::Transition, true);
    auto& game = makeObject("Manager").addComponent<CameraManager>();
    game.initialize();
    Vexlo::Event<CameraType> toTransition("ChangeCamera", CameraType::Transition);
    Vexlo::VexloExtensions::dispatchEvent<CameraType>(engine::Ref<engine::Component>(&game), toTransition);
    EXPECT_EQ(game.queuedTransitions(), 0u);
    EXPECT_EQ(game.currentCamera()->type(), CameraType::Main);
}

TEST_F(CameraManagerTest, PlayerInitializedPointsTheFollowRigAtThePlayer) {
    auto& mainObject = makeObject("Main Camera");
    // The tag marks this as the main camera. Its field of view of 65 is what the layer camera must
    // have after the event.
    mainObject.setTag(engine::Camera::kMainCameraTag);
    mainObject.addComponent<engine::Camera>().setFieldOfView(65);
    auto& layer = makeObject("Layer").addComponent<engine::Camera>();
    auto& rig = makeObject("Follow").addComponent<engine::FollowCameraRig>();
    auto& manager = makeObject("Manager").addComponent<CameraManager>();
    // Only the follow rig and the layer camera are set, and initialize is not called. The listener
    // works without it.
    manager._vCam = &rig;
    manager._layerCam = &layer;

    auto& player = makeObject("Player").transform();
    Vexlo::Event<engine::Transform*> initialized(Events::PLAYER_INITIALIZED, &player);
    Vexlo::VexloExtensions::dispatchEvent<engine::Transform*>(engine::Ref<engine::Component>(&manager), initialized);
    EXPECT_EQ(rig.follow.get(), &player);
    EXPECT_FLOAT_EQ(layer.fieldOfView(), 65.0f);

    manager.setEnabled(false);  // removes the listener
    // The second event names a different transform, so a listener that was still attached would
    // replace the player as the rig's follow target.
    auto& other = makeObject("Other").transform();
    Vexlo::Event<engine::Transform*> again(Events::PLAYER_INITIALIZED, &other);
    Vexlo::VexloExtensions::dispatchEvent<engine::Transform*>(engine::Ref<engine::Component>(&rig), again);
    EXPECT_EQ(rig.follow.get(), &player);
}

}  // namespace
