/*
 * Checks how a health bar turns a percentage into fill and colour, how labels above a character
 * stay turned toward the camera, and how a hit box forwards damage. The scenes are built by hand
 * from bare objects, without templates. The facing tests place a camera tagged MainCamera, run
 * frames and then judge the label's world axes, so the parent's own rotation is part of what they
 * cover.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CameraFacing.h"
#include "game/player/HealthBar.h"
#include "game/player/HitBox.h"
#include "tests/game/support/CombatSupport.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class HealthBarTest : public testing_support::EngineFixture {};

TEST_F(HealthBarTest, FillAndHueFollowThePercentage) {
    SceneObject& bar = makeObject("Bar");
    Image& fill = SceneObject::create<RectTransform>("Fill", &bar.transform()).addComponent<Image>();
    auto& health = bar.addComponent<HealthBar>();
    health.health = &fill;
    struct Case {
        float percent;
        float hueDegrees;
    };
    // The hue in degrees equals the percentage: 50 gives a fill of 0.5 and a hue of 50 degrees.
    // Since rgbToHsv returns the hue as a fraction of a turn, it is multiplied by 360 before
    // comparing.
    for (Case c : {Case{100, 100}, Case{50, 50}, Case{0, 0}}) {
        health.changeHealthBar(c.percent);
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.percent / 100.0f);
        float h = 0, s = 0, v = 0;
        Color::rgbToHsv(fill.color, h, s, v);
        EXPECT_NEAR(h * 360.0f, c.hueDegrees, 0.5f) << c.percent;
        EXPECT_FLOAT_EQ(s, 1.0f);
        EXPECT_FLOAT_EQ(v, 1.0f);
    }
    // Below zero the bar is empty rather than inverted.
    health.changeHealthBar(-20);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f);
}

TEST_F(HealthBarTest, FacesTheCameraWithoutTurningSideways) {
    SceneObject& cam = makeObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 10, -10});
    SceneObject& character = makeObject("Character");
    character.transform().setPosition({5, 0, 0});
    SceneObject& bar = makeObject("Bar", &character.transform());
    bar.transform().setLocalPosition({0, 2, 0});
    bar.addComponent<HealthBar>();
    // The bar is at (5, 2, 0), so its direction to the target described below is (0, 8, -10)
    // before normalising. A frame has to run first, because the bar is turned during the frame and
    // not when it is created.
    step(1);
    // It looks at (5, 10, -10): straight back along z and up, never along x.
    const Vector3 forward = bar.transform().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_LT(forward.z, 0.0f);
    EXPECT_GT(forward.y, 0.0f);
}

TEST_F(HealthBarTest, BarAndNameStayUprightTowardTheCameraWhileTheCharacterTurns) {
    SceneObject& cam = makeObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 14, -9});
    SceneObject& character = makeObject("Character");
    character.transform().setPosition({2, 0, 3});
    SceneObject& bar = makeObject("Bar", &character.transform());
    bar.transform().setLocalPosition({0, 2.5f, 0});
    bar.addComponent<HealthBar>();
    SceneObject& name = makeObject("NameTag", &character.transform());
    name.transform().setLocalPosition({0, 2.95f, 0});
    name.addComponent<CameraFacing>();
    // The character turns the way its navigation agent turns it: after every component's update.
    float heading = 0.0f;
    // A label that corrected itself only in its update would be carried along by this later turn
    // and end the frame facing wrong. Ten frames of 37 degrees make 370, so the headings pass
    // through a full circle.
    const int turning = engine().addSystem(FramePhase::Animate, [&] {
        heading += 37.0f;
        character.transform().setRotation(math::euler(0.0f, heading, 0.0f));
    });
    for (int frame = 0; frame < 10; ++frame) {
        step(1);
        for (SceneObject* label : {&bar, &name}) {
            SCOPED_TRACE(label->name() + " at heading " + std::to_string(heading));
            const Vector3 forward = label->transform().forward(), right = label->transform().right();
            EXPECT_NEAR(forward.x, 0.0f, 1e-4f);  // no turn sideways
            EXPECT_LT(forward.z, 0.0f);
            EXPECT_GT(forward.y, 0.0f);
            EXPECT_NEAR(right.y, 0.0f, 1e-4f);  // no tilt
        }
    }
    // The system captures heading and character by reference, so it must be removed before these
    // locals go out of scope.
    engine().removeSystem(turning);
}

TEST_F(HealthBarTest, HitBoxPassesDamageToItsParent) {
    SceneObject& owner = makeObject("Owner");
    auto& recorder = owner.addComponent<combat_testing::DamageRecorder>();
    auto& box = makeObject("Box", &owner.transform()).addComponent<HitBox>();
    box.applyDamage(4);
    EXPECT_EQ(recorder.hits, std::vector<int>{4});
    // A hit box without a damageable parent swallows the hit.
    auto& loose = makeObject("Loose").addComponent<HitBox>();
    // The recorder must still hold just the first hit, so a box without a parent neither fails nor
    // reaches an unrelated object.
    loose.applyDamage(4);
    EXPECT_EQ(recorder.hits, std::vector<int>{4});
}

}  // namespace
