/*
 * Covers the components that only change how the game looks: the walking pose, bot colours,
 * bobbing pick-ups, day and night light, the flash and shake of a hit, and the puff of a death.
 * Each fixture builds a small scene, sets the component's fields by hand and runs frames of known
 * length, so the expected values follow from the time passed. The pose, the paint and the bobbing
 * are driven by frames alone. The light, the shake and the flash also need a dispatcher in the
 * scene, which carries the events that trigger them. The puff answers to its object being hidden.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/Dispatcher.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "game/look/CharacterPaint.h"
#include "game/look/CharacterPose.h"
#include "game/look/DeathPuff.h"
#include "game/look/HitFlash.h"
#include "game/look/HitShake.h"
#include "game/look/Hover.h"
#include "game/look/LightingLook.h"
#include "game/shared/Events.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Frames of a fixed length, so that a count of frames can be turned into seconds: 30 are half a
// second.
constexpr float kDt = 1.0f / 60.0f;

// The small tolerance takes up the rounding left by blending and restoring colours.
void expectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

float hueDistance(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 1.0f - d);
}

// ---- walking and standing ----------------------------------------------------------------------

class CharacterPoseTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        character = &makeObject("Character");
        body = &makeObject("Torso", &character->transform());
        // Set before the pose is added, so 0.1 is the rest height it finds and has to come back
        // to.
        body->transform().setLocalPosition(Vector3(0.0f, 0.1f, 0.0f));
        left = &makeObject("LeftLeg", &character->transform());
        right = &makeObject("RightLeg", &character->transform());
        arm = &makeObject("LeftArm", &body->transform());
        pose = &character->addComponent<CharacterPose>();
        // The parts are assigned before the first frame, which is when the pose first works with
        // them.
        pose->_leftLeg = &left->transform();
        pose->_rightLeg = &right->transform();
        pose->_freeArm = &arm->transform();
        pose->_body = &body->transform();
        step(1, kDt);
    }
    /// Moves the character along +Z at `speed` for `frames` frames.
    void walk(float speed, int frames) {
        // The pose is told nothing about speed; it has only the change of position to go by. At 4
        // m/s that is about 0.067 m a frame. A speed of 0 keeps the character in place while time
        // goes on.
        for (int i = 0; i < frames; ++i) {
            character->transform().setPosition(character->transform().position() + Vector3(0.0f, 0.0f, speed * kDt));
            step(1, kDt);
        }
    }
    // Euler angles come back from 0 to 360, so a backward swing of 10 degrees reads as 350. This
    // turns it into -10, which the comparisons of opposite limbs need.
    static float pitch(SceneObject& limb) {
        float x = limb.transform().localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }

    SceneObject *character = nullptr, *body = nullptr, *left = nullptr, *right = nullptr, *arm = nullptr;
    CharacterPose* pose = nullptr;
};

TEST_F(CharacterPoseTest, LegsSwingInOppositionWhileWalkingAndTheStrideKeepsPaceWithTheGround) {
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        walk(4.0f, 1);
        EXPECT_NEAR(pitch(*left), -pitch(*right), 0.05f);
        // The peak is collected over the whole second because a single frame may catch the legs as
        // they pass each other.
        widest = std::max(widest, std::abs(pitch(*left)));
    }
    // The swing needs time to build up, so the peak has to come near the full angle but need not
    // reach it.
    EXPECT_GT(widest, pose->_swing * 0.8f);
    EXPECT_LE(widest, pose->_swing + 0.01f);
    // 4 m walked over strides of 1.6 m: two and a half strides.
    EXPECT_NEAR(pose->phase(), 0.5f, 0.02f);
    // The free arm swings against the leg on its own side.
    EXPECT_LT(pitch(*arm) * pitch(*left), 0.0f);
}

TEST_F(CharacterPoseTest, SwingGrowsWithSpeedAndSettlesToTheRestPoseWhenStanding) {
    // A full second at each speed lets the share settle: 1 m/s ends at a quarter and 4 m/s at the
    // full swing.
    walk(1.0f, 60);
    const float slow = pose->swingShare();
    walk(4.0f, 60);
    const float fast = pose->swingShare();
    EXPECT_NEAR(slow, 0.25f, 0.03f);
    EXPECT_NEAR(fast, 1.0f, 0.03f);
    // Standing for 1.5 s lets the swing die away before the legs are compared with their rest
    // pose.
    walk(0.0f, 90);
    EXPECT_LT(pose->swingShare(), 0.01f);
    EXPECT_NEAR(pitch(*left), 0.0f, 0.5f);
    // Standing, the body sways from side to side at its rest height.
    float leanest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        walk(0.0f, 1);
        float z = body->transform().localEulerAngles().z;
        // The lean is made signed before its size is taken, or a lean of -2 degrees would count as
        // 358.
        leanest = std::max(leanest, std::abs(z > 180.0f ? z - 360.0f : z));
    }
    EXPECT_GT(leanest, 1.0f);
    EXPECT_NEAR(body->transform().localPosition().y, 0.1f, 0.001f);
}

// ---- bot colours -------------------------------------------------------------------------------

TEST(CharacterPaintTest, BotHuesAreApartFromEachOtherAndFromThePlayersBlue) {
    std::vector<float> hues;
    // Twice as many as a small match needs, so the hues are also checked beyond the first eight.
    for (int i = 0; i < 16; ++i) hues.push_back(CharacterPaint::hue(i));
    for (size_t i = 0; i < hues.size(); ++i) {
        EXPECT_GE(hueDistance(hues[i], CharacterPaint::kPlayerHue), CharacterPaint::kKeepAway) << i;
        // The bots of a small match (up to eight) are far apart on the wheel.
        for (size_t j = 0; j < i && i < 8; ++j) EXPECT_GT(hueDistance(hues[i], hues[j]), 0.05f) << i << " " << j;
    }
    // A set keeps equal values once, so a smaller size would mean that two bots share a hue
    // exactly.
    std::set<float> distinct(hues.begin(), hues.end());
    EXPECT_EQ(distinct.size(), hues.size());
}

class CharacterPaintWorldTest : public testing_support::EngineFixture {};

TEST_F(CharacterPaintWorldTest, EachBotPaintsItsPartsInTheNextHueKeepingTheSharedMaterials) {
    // The shape comes first because it brings the mesh renderer whose colour is read later. The
    // part lists are filled after the paint component is added and before the step, when the
    // painting is done.
    auto makeBot = [this](SceneObject*& chest, SceneObject*& leg) {
        SceneObject& bot = makeObject("Bot");
        chest = &makeObject("Chest", &bot.transform());
        leg = &makeObject("Leg", &bot.transform());
        for (SceneObject* part : {chest, leg}) part->addComponent<PrimitiveShape>();
        auto& paint = bot.addComponent<CharacterPaint>();
        paint._main = {chest};
        paint._dark = {leg};
    };
    SceneObject *chestA = nullptr, *legA = nullptr, *chestB = nullptr, *legB = nullptr;
    makeBot(chestA, legA);
    makeBot(chestB, legB);
    step();
    auto colourOf = [](SceneObject* o) { return o->getComponent<MeshRenderer>()->material()->color(); };
    const Color a = colourOf(chestA), b = colourOf(chestB);
    float ha = 0, sa = 0, va = 0, hb = 0, sb = 0, vb = 0;
    Color::rgbToHsv(a, ha, sa, va);
    Color::rgbToHsv(b, hb, sb, vb);
    // Two bots made one after the other must be easy to tell apart, so the demand is stricter than
    // the 0.05 asked of the first eight hues.
    EXPECT_GT(hueDistance(ha, hb), 0.1f);
    EXPECT_NEAR(sa, CharacterPaint::kSaturation, 0.01f);
    EXPECT_NEAR(va, CharacterPaint::kValue, 0.01f);
    // Legs: the same hue, darker.
    float hl = 0, sl = 0, vl = 0;
    Color::rgbToHsv(colourOf(legA), hl, sl, vl);
    EXPECT_NEAR(hueDistance(hl, ha), 0.0f, 0.01f);
    EXPECT_LT(vl, va * 0.7f);
    // Each part got a material of its own: the white one all such shapes share is unchanged.
    SceneObject& plain = makeObject("Plain");
    plain.addComponent<PrimitiveShape>();
    // Read through sharedMaterial() so that looking at it does not ask for a copy. Had a bot
    // painted the shared material, this new shape would show the bot's colour.
    EXPECT_EQ(plain.getComponent<MeshRenderer>()->sharedMaterial()->color(), Color::white());
}

// ---- pick-ups bobbing ---------------------------------------------------------------------------

class HoverTest : public testing_support::EngineFixture {};

TEST_F(HoverTest, BobsAroundItsRestHeightAndTurnsSteadily) {
    SceneObject& model = makeObject("Model");
    // None of the coordinates is zero, so a bob around the origin instead of the rest position
    // would show.
    model.transform().setLocalPosition(Vector3(1.0f, 0.5f, 2.0f));
    auto& hover = model.addComponent<Hover>();
    hover._height = 0.2f;
    hover._rate = 1.0f;
    hover._turnSpeed = 90.0f;
    float lowest = 10.0f, highest = -10.0f;
    // At a rate of 1, the 60 frames cover one whole bob, so both ends are passed: 0.5 + 0.2 = 0.7
    // and 0.5 - 0.2 = 0.3.
    for (int i = 0; i < 60; ++i) {
        step(1, kDt);
        lowest = std::min(lowest, model.transform().localPosition().y);
        highest = std::max(highest, model.transform().localPosition().y);
        EXPECT_FLOAT_EQ(model.transform().localPosition().x, 1.0f);
    }
    EXPECT_NEAR(highest, 0.7f, 0.01f);
    EXPECT_NEAR(lowest, 0.3f, 0.01f);
    // One second at 90 degrees a second: a quarter turn, whatever the steps in between.
    const Vector3 forward = model.transform().forward();
    // The size is taken because the sense of the turn is left open; the next check compares with
    // this same direction.
    EXPECT_NEAR(std::abs(forward.x), 1.0f, 0.03f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    // Two more seconds at 90 degrees are 180, so the model must now face the opposite way.
    step(120, kDt);  // past a half turn the turning goes on the same way
    EXPECT_NEAR(model.transform().forward().x, -forward.x, 0.05f);
}

// ---- day and night light -----------------------------------------------------------------------

class LightingLookTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        sun = &makeObject("Sun").addComponent<Light>();
        sun->type = LightType::Directional;
        glow = &makeObject("Glow").addComponent<Light>();
        look = &makeObject("Lighting").addComponent<LightingLook>();
        // The values are, in order, the ambient colour, the sun's colour and intensity, the rim
        // colour and the glow's intensity. Each differs between day and night, so a value that is
        // not blended shows up in the checks.
        look->_day = {Color(0.5f, 0.5f, 0.5f), Color(1.0f, 1.0f, 0.9f), 0.6f, Color(0.1f, 0.1f, 0.1f), 0.0f};
        look->_night = {Color(0.1f, 0.1f, 0.3f), Color(0.5f, 0.6f, 1.0f), 0.2f, Color(0.4f, 0.5f, 0.9f), 1.2f};
        look->_glow = glow;
        look->_blendSeconds = 1.0f;
        // The first frame applies the day look, with the fields above already set.
        step(1, kDt);
    }
    // Sends the same event that starts the fight: true asks for the night, false for the day.
    void night(bool fight) {
        Vexlo::Event<bool> e(Events::CAN_FIGHT, fight);
        dispatcher->dispatch<bool>(dispatcher, e, false);
    }
    Vexlo::Dispatcher* dispatcher = nullptr;
    Light *sun = nullptr, *glow = nullptr;
    LightingLook* look = nullptr;
};

TEST_F(LightingLookTest, StartsInTheDayLookAndBlendsToTheNightAndBack) {
    expectColor(RenderSettings::ambientLight(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    EXPECT_FLOAT_EQ(glow->intensity, 0.0f);
    night(true);
    // 30 frames of a one-second blend are half of it, so the ambient blue lies midway between 0.5
    // and 0.3, at 0.4.
    step(30, kDt);  // half the blend
    EXPECT_NEAR(look->nightShare(), 0.5f, 0.03f);
    EXPECT_NEAR(RenderSettings::ambientLight().b, 0.4f, 0.01f);
    // 70 frames in all, about 1.17 s. The share has to stop at exactly 1 although the time runs
    // past the blend.
    step(40, kDt);
    EXPECT_FLOAT_EQ(look->nightShare(), 1.0f);
    expectColor(RenderSettings::ambientLight(), Color(0.1f, 0.1f, 0.3f));
    expectColor(RenderSettings::rimLight(), Color(0.4f, 0.5f, 0.9f));
    expectColor(sun->color, Color(0.5f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
    EXPECT_FLOAT_EQ(glow->intensity, 1.2f);
    night(false);
    step(70, kDt);
    EXPECT_FLOAT_EQ(look->nightShare(), 0.0f);
    expectColor(RenderSettings::rimLight(), Color(0.1f, 0.1f, 0.1f));
    EXPECT_FLOAT_EQ(glow->intensity, 0.0f);
}

// ---- a hit taken, a character down ---------------------------------------------------------------

class HitAndDeathTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    }
    // The payload names the character that was hit and says whether it is the player. The flash
    // goes by the first, the shake by the second.
    void hit(SceneObject* character, bool player) {
        Vexlo::Event<EventData::CharacterHit> e(Events::CHARACTER_HIT, {character, player});
        dispatcher->dispatch<EventData::CharacterHit>(dispatcher, e, false);
    }
    Vexlo::Dispatcher* dispatcher = nullptr;
};

TEST_F(HitAndDeathTest, OnlyAHitOnThePlayerShakesTheCamera) {
    auto& rig = makeObject("Rig").addComponent<FollowCameraRig>();
    auto& shaker = makeObject("Shake").addComponent<HitShake>();
    shaker._rig = &rig;
    SceneObject& bot = makeObject("Bot");
    step();
    // The same object is hit both times, so only the player flag can make the difference.
    hit(&bot, false);
    step(2);
    EXPECT_EQ(rig.shakeOffset(), Vector3(0.0f));
    hit(&bot, true);
    step(2);
    EXPECT_GT(glm::length(rig.shakeOffset()), 0.0f);
}

class HitFlashTest : public HitAndDeathTest {
protected:
    void SetUp() override {
        HitAndDeathTest::SetUp();
        character = &makeObject("Character");
        // The flash sits on the model while the hit names the character above it, so the component
        // has to match the event against its parent and not its own object.
        model = &makeObject("Model", &character->transform());
        body = &makeObject("Body", &model->transform());
        body->addComponent<PrimitiveShape>();
        // The colours are set before the flash is added, so they are the ones it must give back.
        body->getComponent<MeshRenderer>()->material()->setColor(kOwn);
        shadow = &makeObject("Shadow", &model->transform());
        shadow->addComponent<PrimitiveShape>();
        shadow->getComponent<MeshRenderer>()->material()->setColor(kShadow);
        flash = &model->addComponent<HitFlash>();
        flash->_seconds = 0.1f;
        step(1, kDt);
    }
    Color colourOf(SceneObject* part) { return part->getComponent<MeshRenderer>()->material()->color(); }
    // White adds up to 3, so a sum above 3 means a colour brighter than white. The body's own
    // colour adds up to 1.5.
    static float brightness(const Color& c) { return c.r + c.g + c.b; }

    static constexpr Color kOwn{0.8f, 0.6f, 0.1f, 1.0f};
    // Black and partly transparent, unlike the opaque body. A flash that lit it would turn the
    // shadow on the ground white.
    static constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
    SceneObject *character = nullptr, *model = nullptr, *body = nullptr, *shadow = nullptr;
    HitFlash* flash = nullptr;
};

TEST_F(HitFlashTest, AHitLightsTheModelBrightWhiteAndItFadesBackToItsOwnColourInItsTime) {
    // The colour is read straight after the event, so the flash has to begin within the dispatch
    // and not at the next frame.
    hit(character, false);
    const Color lit = colourOf(body);
    EXPECT_FLOAT_EQ(flash->strength(), 1.0f);
    // Whiter (the blue, the colour's weakest part, rises most) and brighter than white itself.
    EXPECT_GT(lit.b, 1.0f);
    EXPECT_GT(brightness(lit), 3.0f);
    EXPECT_FLOAT_EQ(lit.a, 1.0f);
    expectColor(colourOf(shadow), kShadow);  // the shadow on the ground keeps its look

    // Three frames are 0.05 s, half of the 0.1 s flash, so the colour must lie between lit and its
    // own.
    step(3, kDt);
    EXPECT_GT(flash->strength(), 0.0f);
    EXPECT_LT(brightness(colourOf(body)), brightness(lit));
    EXPECT_GT(brightness(colourOf(body)), brightness(kOwn));
    step(4, kDt);  // a little over 0.1 s after the hit
    EXPECT_FLOAT_EQ(flash->strength(), 0.0f);
    expectColor(colourOf(body), kOwn);
}

TEST_F(HitFlashTest, OnlyItsOwnCharactersHitsFlashAndAHitDuringTheFlashStartsItAgainFromTheOwnColour) {
    SceneObject& other = makeObject("Other");
    hit(&other, false);
    EXPECT_FLOAT_EQ(flash->strength(), 0.0f);
    expectColor(colourOf(body), kOwn);

    hit(character, false);
    // About 0.067 s in, the colour on the material is a mixture. The second hit must not take it
    // for the colour to return to.
    step(4, kDt);
    const Color fading = colourOf(body);
    // The player flag is now true, and the flash answers all the same: it goes by the character
    // alone.
    hit(character, true);
    EXPECT_FLOAT_EQ(flash->strength(), 1.0f);
    EXPECT_GT(brightness(colourOf(body)), brightness(fading));
    // Seven frames are about 0.117 s, counted from the second hit, which started the full 0.1 s
    // anew.
    step(7, kDt);
    expectColor(colourOf(body), kOwn);  // not the half-lit colour the second hit found
}

TEST_F(HitFlashTest, HidingTheModelMidFlashGivesItsColoursBack) {
    hit(character, false);
    // The colour is checked with no frame in between, so it has to be restored as the model is
    // hidden. A hidden component cannot be counted on to finish the fade.
    model->setActive(false);  // a fall
    expectColor(colourOf(body), kOwn);
    // Showing the model again must not take up the interrupted flash.
    model->setActive(true);
    step(2, kDt);
    expectColor(colourOf(body), kOwn);
    hit(character, false);  // and it flashes again once shown
    EXPECT_GT(brightness(colourOf(body)), 3.0f);
}

TEST_F(HitFlashTest, PartsDeeperInTheModelAndPartsHiddenAtTheFirstHitFlashToo) {
    // The hand has no shape of its own, so the search for parts has to pass through an object
    // without a renderer to reach the finger.
    SceneObject& hand = makeObject("Hand", &body->transform());
    SceneObject& finger = makeObject("Finger", &hand.transform());
    finger.addComponent<PrimitiveShape>();
    finger.getComponent<MeshRenderer>()->material()->setColor(kOwn);
    SceneObject& gun = makeObject("Gun", &model->transform());  // a gun not picked up yet
    gun.addComponent<PrimitiveShape>();
    gun.getComponent<MeshRenderer>()->material()->setColor(kOwn);
    // Hidden through the whole first flash, then shown. A list of parts made at the first hit from
    // visible objects alone would miss the gun at the second.
    gun.setActive(false);
    step(1, kDt);

    hit(character, false);
    EXPECT_GT(brightness(colourOf(&finger)), 3.0f);
    step(7, kDt);
    expectColor(colourOf(&finger), kOwn);
    gun.setActive(true);  // picked up after the first hit
    hit(character, false);
    EXPECT_GT(brightness(colourOf(&gun)), 3.0f);
    expectColor(colourOf(shadow), kShadow);
    step(7, kDt);
    // The gun returns to the colour it had before its first flash, even though it joined later
    // than the other parts.
    expectColor(colourOf(&gun), kOwn);
}

TEST_F(HitAndDeathTest, HidingTheModelPlaysThePuffOnceAndAGoneLevelPlaysNone) {
    SceneObject& character = makeObject("Character");
    SceneObject& model = makeObject("Model", &character.transform());
    // The puff hangs on the character and not on the model, so it stays active and can play while
    // the model is hidden.
    auto& puff = makeObject("Puff", &character.transform()).addComponent<ParticleEffect>();
    model.addComponent<DeathPuff>()._puff = &puff;
    step();
    EXPECT_EQ(puff.playCount(), 0);
    // Only the model is switched off and its parent stays active: this is what a death looks like
    // to the component.
    model.setActive(false);
    EXPECT_EQ(puff.playCount(), 1);
    EXPECT_TRUE(puff.isPlaying());
    model.setActive(true);
    // The model's own flag is still on here; it goes dark through its parent. That case has to be
    // told apart from the one above, or clearing a level would set off a puff for each character.
    // The unchanged count also shows that showing the model again played none.
    character.setActive(false);  // the whole character goes: nobody would see a puff
    EXPECT_EQ(puff.playCount(), 1);
}

}  // namespace
