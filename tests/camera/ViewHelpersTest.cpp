/*
 * Each test builds a small scene, sets what a helper reads (screen size, camera aspect, collider
 * positions or scripted mouse input), lets it act, and compares the camera, material or transform
 * with values worked out by hand. Some helpers react as soon as they are added or set, while
 * others need a frame from step(), so the order of set-up and step() matters. The occluder tests
 * put an eye, a player and two buildings on known lines and start or stop the check through
 * dispatched events. Both buildings begin with one shared material, which shows whether a fade
 * stays with the building it was meant for.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/FOVController.h"
#include "camera/HorizontalCamera.h"
#include "camera/MakeCharacterVisible.h"
#include "camera/MouseDragOrbit.h"
#include "core/VexloExtensions.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "game/shared/Events.h"
#include "tests/camera/CameraTestSupport.h"

namespace {

using engine::Vector3;

class ViewHelpersTest : public camera_test::CameraFixture {
protected:
    // The screen size is global and would carry over into later tests, so it is put back before
    // the scene is torn down.
    void TearDown() override {
        engine::Screen::reset();
        CameraFixture::TearDown();
    }
    engine::Camera& makeMainCamera() {
        auto& object = makeObject("Main Camera");
        object.setTag(engine::Camera::kMainCameraTag);
        return object.addComponent<engine::Camera>();
    }
};

TEST_F(ViewHelpersTest, FieldOfViewByScreenShape) {
    struct Case {
        int width, height;
        float fov;
    };
    // Height over width picks the view: 2280/1080 is about 2.11 and gives 65, 1920/1080 about 1.78
    // gives 60, 2048/1536 about 1.33 gives 55. Landscape 2048x1536, at 0.75, also gets 55.
    for (const Case c : {Case{1080, 2280, 65}, Case{1080, 1920, 60}, Case{1536, 2048, 55}, Case{1125, 2436, 65},
                         Case{2048, 1536, 55}}) {
        // The size and the tagged camera must be in place before the controller is added, because
        // its results are read straight away, without a step().
        engine::Screen::setSize(c.width, c.height);
        auto& camera = makeMainCamera();
        auto& controller = makeObject("FOV").addComponent<FOVController>();
        EXPECT_FLOAT_EQ(controller.currentFOV(), c.fov) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(camera.fieldOfView(), c.fov);
        EXPECT_FLOAT_EQ(controller.defaultFOV(), 60.0f);
        // Removed at once so that the next pass has a single camera with the main camera tag.
        engine::Object::destroyImmediate(&camera.sceneObject());
    }
}

TEST_F(ViewHelpersTest, HorizontalFieldOfViewStaysConstant) {
    auto& object = makeObject("Cam");
    auto& camera = object.addComponent<engine::Camera>();
    camera.setAspect(1.0f);
    auto& horizontal = object.addComponent<Vexlo::HorizontalCamera>();  // enable: refresh
    EXPECT_NEAR(camera.fieldOfView(), 60.0f, 1e-3f) << "at aspect 1 the vertical equals the horizontal";
    EXPECT_NEAR(camera.orthographicSize(), 5.0f, 1e-5f);

    // A new aspect alone changes nothing yet; the next frame picks it up. With 0.5 the vertical
    // view becomes 2 * atan(0.577 / 0.5), about 98.2 degrees, and the orthographic size 5 / 0.5 =
    // 10.
    camera.setAspect(0.5f);
    step();
    const float expected = 2.0f * std::atan(std::tan(30.0f * engine::math::kDeg2Rad) / 0.5f) * engine::math::kRad2Deg;
    EXPECT_NEAR(camera.fieldOfView(), expected, 1e-3f);
    EXPECT_GT(camera.fieldOfView(), 60.0f) << "narrower screens get a larger vertical view";
    EXPECT_NEAR(camera.orthographicSize(), 10.0f, 1e-4f);

    horizontal._fovMinMax = {0.0f, 90.0f};
    // By the formula above, 100 degrees across at aspect 0.5 would be about 134.5 degrees
    // vertically, so the bound of 90 decides. The setter applies it without a step().
    horizontal.setFieldOfView(100.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 90.0f) << "clamped to the upper bound";
}

class OccluderTest : public ViewHelpersTest {
protected:
    void SetUp() override {
        ViewHelpersTest::SetUp();
        cameraTransform = &makeObject("Eye").transform();
        cameraTransform->setPosition({0, 0, -10});
        auto& playerObject = makeObject("Player");
        playerObject.setTag("Player");
        playerObject.setLayer(7);
        playerObject.addComponent<engine::SphereCollider>();
        player = &playerObject.transform();
        rig = &makeObject("Rig").addComponent<engine::FollowCameraRig>();
        fader = &makeObject("Fader").addComponent<MakeCharacterVisible>();
        fader->_camera = cameraTransform;
        fader->_vCAm = rig;
        // A spans x from -2 to 2 halfway between the eye and a player at the origin. B stands 30
        // units aside, clear of that line.
        a = &makeBuilding("A", {0, 0, -5});
        b = &makeBuilding("B", {30, 0, -5});
    }

    engine::MeshRenderer& makeBuilding(const std::string& name, Vector3 at) {
        auto& building = makeObject(name);
        building.setLayer(13);
        building.transform().setPosition(at);
        building.addComponent<engine::BoxCollider>().setSize({4, 4, 1});
        auto& renderer = building.addComponent<engine::MeshRenderer>();
        renderer.setSharedMaterial(wall);  // both buildings share it
        return renderer;
    }

    void announce() {
        Vexlo::Event<engine::Transform*> e(Events::PLAYER_INITIALIZED, player);
        Vexlo::VexloExtensions::dispatchEvent<engine::Transform*>(engine::Ref<engine::Component>(fader), e);
    }
    void send(const char* name) {
        Vexlo::Event<engine::Object*> e(name, nullptr);
        Vexlo::VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(fader), e);
    }
    // Colliders are synced before the frame runs, so that its ray meets the player and the
    // buildings where their transforms now are. Move the eye before calling this, as the frame is
    // already over on return.
    void placePlayer(Vector3 at) {
        player->setPosition(at);
        engine::Physics::syncTransforms();
        step();
    }
    // Reads the renderer's own material, which after a fade differs from the shared wall.
    static float alphaOf(engine::MeshRenderer& r) { return r.material()->color().a; }

    std::shared_ptr<engine::Material> wall = std::make_shared<engine::Material>("Wall", engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    engine::Transform* cameraTransform = nullptr;
    engine::Transform* player = nullptr;
    engine::FollowCameraRig* rig = nullptr;
    MakeCharacterVisible* fader = nullptr;
    engine::MeshRenderer* a = nullptr;
    engine::MeshRenderer* b = nullptr;
};

TEST_F(OccluderTest, ABuildingInTheWayFadesAndComesBackWhenTheViewClears) {
    placePlayer({0, 0, 0});
    EXPECT_FLOAT_EQ(alphaOf(*a), 1.0f) << "nothing happens before the player announces itself";
    announce();
    EXPECT_TRUE(fader->run);
    EXPECT_EQ(rig->follow.get(), player);

    // The announcement sets run and the follow target at once, but the fade waits for the next
    // frame's check.
    step();
    EXPECT_FLOAT_EQ(alphaOf(*a), 0.1f);
    EXPECT_FLOAT_EQ(a->material()->color().b, 0.6f) << "the colour stays";
    EXPECT_FLOAT_EQ(wall->color().a, 1.0f) << "the material both buildings shared is not touched";
    EXPECT_FLOAT_EQ(alphaOf(*b), 1.0f);
    EXPECT_EQ(fader->currentBuilding(), &a->transform());

    // The line from (0, 0, -10) to (10, 0, 0) crosses z = -5 at x = 5, well past A's edge at x =
    // 2.
    placePlayer({10, 0, 0});  // a clear view
    EXPECT_FLOAT_EQ(alphaOf(*a), 1.0f);
    EXPECT_EQ(fader->currentBuilding(), nullptr);
}

TEST_F(OccluderTest, MovingFromBehindOneBuildingToAnotherSwapsThemInOneFrame) {
    announce();
    placePlayer({0, 0, 0});
    ASSERT_FLOAT_EQ(alphaOf(*a), 0.1f);
    // Both ends move before the single frame inside placePlayer. A frame between the moves would
    // see a clear line through x = 15 and restore A early, so the swap itself would not be tested.
    cameraTransform->setPosition({30, 0, -10});
    placePlayer({30, 0, 0});
    EXPECT_FLOAT_EQ(alphaOf(*a), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(*b), 0.1f);
}

TEST_F(OccluderTest, TheBuildingsPartsSuchAsItsRoofFadeAndComeBackWithIt) {
    auto& roofObject = makeObject("Roof", &a->transform());
    // The roof has no collider and a material of its own: it can fade only through its parent, and
    // its alpha has to be restored separately.
    auto& roof = roofObject.addComponent<engine::MeshRenderer>();
    roof.setSharedMaterial(std::make_shared<engine::Material>("Roof", engine::Color(0.5f, 0.2f, 0.2f, 1.0f)));
    announce();
    placePlayer({0, 0, 0});
    EXPECT_FLOAT_EQ(alphaOf(*a), 0.1f);
    EXPECT_FLOAT_EQ(alphaOf(roof), 0.1f);
    EXPECT_FLOAT_EQ(roof.material()->color().r, 0.5f) << "the colour stays";
    placePlayer({10, 0, 0});
    EXPECT_FLOAT_EQ(alphaOf(*a), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(roof), 1.0f);
}

TEST_F(OccluderTest, OutOfRangeOrStoppedLeavesTheLastBuildingFaded) {
    announce();
    placePlayer({0, 0, 0});
    ASSERT_FLOAT_EQ(alphaOf(*a), 0.1f);
    // The line to the player is about 200 units long and passes far above A, so nothing blocks it.
    // Not reaching the player still does not count as a clear view, and A stays faded.
    cameraTransform->setPosition({0, 200, -10});  // the player is beyond the ray's reach
    step();
    EXPECT_FLOAT_EQ(alphaOf(*a), 0.1f);

    cameraTransform->setPosition({0, 0, -10});
    send(Events::LEVEL_FAILED);
    EXPECT_FALSE(fader->run);
    // This is the position that restored A in the first test, so the alpha of 0.1 comes from the
    // stopped check.
    placePlayer({10, 0, 0});
    EXPECT_FLOAT_EQ(alphaOf(*a), 0.1f) << "a stopped check leaves the faded building faded";
}

TEST_F(ViewHelpersTest, MouseDragTurnsEasesPansAndZooms) {
    auto input = std::make_shared<engine::ScriptedInputSource>();
    engine::Input::setSource(input);
    auto& orbit = makeObject("Model").addComponent<MouseDragOrbit>();
    orbit._rotateSpeedX = 1.0f;
    orbit._rotateLerp = 0.5f;
    orbit._panSpeed = 0.1f;
    // One frame with the button down at the starting point comes first, so that the next move is
    // measured from (100, 100).
    input->setMousePosition({100, 100});
    input->setMouseButton(engine::MouseButton::Right, true);
    step();
    input->setMousePosition({80, 100});  // 20 pixels left: a pending turn of 20 degrees about y
    // With a lerp of 0.5 the frame applies 10 of the 20 degrees and keeps 10 pending; the frame
    // after the release applies 5 more, giving 15.
    step();
    EXPECT_NEAR(orbit.transform().eulerAngles().y, 10.0f, 1e-3f) << "half of the pending turn per frame";
    EXPECT_NEAR(orbit.pendingTurn().x, 10.0f, 1e-4f);
    input->setMouseButton(engine::MouseButton::Right, false);
    step();
    EXPECT_NEAR(orbit.transform().eulerAngles().y, 15.0f, 1e-3f) << "the turn eases out after release";

    input->setMousePosition({100, 100});
    input->setMouseButton(engine::MouseButton::Middle, true);
    step();
    const Vector3 before = orbit.transform().position();
    input->setMousePosition({100, 90});  // 10 pixels down: up by one unit
    step();
    // 10 pixels at a pan speed of 0.1 make one unit. Any rest of the turn is about y and leaves
    // up() as it was, so it cannot disturb this measure.
    EXPECT_NEAR(glm::dot(orbit.transform().position() - before, orbit.transform().up()), 1.0f, 1e-3f);
    input->setMouseButton(engine::MouseButton::Middle, false);

    // Twenty notches, one per frame, go past the limit, so the result does not depend on the size
    // of a zoom step.
    for (int i = 0; i < 20; ++i) {
        input->scroll({0, 1});
        step();
    }
    EXPECT_FLOAT_EQ(orbit.currentScale(), 2.0f) << "clamped to the maximum";
    EXPECT_FLOAT_EQ(orbit.transform().localScale().x, 2.0f);
}

}  // namespace
