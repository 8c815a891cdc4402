/*
 * Runs the autoplay pilot against small hand-built scenes and checks where it wants to walk and
 * what its thumb does on the screen. Events tell the pilot which phase the game is in; it then
 * picks a goal, and the simulated thumb turns the wish into touches that the normal input system
 * reports. The tests therefore look at both ends: the pilot's last wish and the pointer or touch
 * state. Changes to the scene or phase show only after stepping frames, and a fresh touch needs
 * one frame to land before it can drag.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/input/Input.h"
#include "engine/input/ThumbInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Controls.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/shared/Events.h"
#include "game/shared/Layers.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

// Layer numbers as setLayer() takes them. They have to match the layers the pilot looks on, or it
// won't notice the test's pick-ups and walls.
constexpr int kCollectableLayerNumber = 9;
constexpr int kBuildingLayerNumber = 13;

class AutoplayPilotTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        player = &makeObject("Player");
        player->setTag("Player");
        engine::ThumbInputSource::Settings settings;
        settings.restPoint = {500, 400};
        // A full wish moves the thumb this many pixels from the rest point, so walking up the
        // screen ends at (500, 500).
        settings.reach = 100;
        settings.speed = 1e6f;  // reaches its goal in one frame
        thumb = std::make_shared<engine::ThumbInputSource>(settings);
        // The same thumb serves the input system and the pilot, so what the pilot steers is what
        // Input reports.
        Input::setSource(thumb);
        pilot = &makeObject("Autoplay").addComponent<autoplay::AutoplayPilot>();
        pilot->setThumb(thumb);
    }

    void send(const char* name) {
        Vexlo::Event<engine::Object*> e(name, nullptr);
        Vexlo::VexloExtensions::dispatchEvent(engine::Ref<engine::Component>(pilot), e);
    }
    // Needs its own sender because this event carries a bool, true for night, where the others
    // carry an object.
    void sendCanFight(bool night) {
        Vexlo::Event<bool> e(Events::CAN_FIGHT, night);
        Vexlo::VexloExtensions::dispatchEvent(engine::Ref<engine::Component>(pilot), e);
    }
    void startMatch() {
        send(Events::GAME_STARTED);
        step(2);  // the finger lifts once and lands again
    }

    engine::SceneObject& pickUp(const Vector3& at) {
        engine::SceneObject& object = makeObject("PickUp");
        object.setLayer(kCollectableLayerNumber);
        object.addComponent<engine::SphereCollider>().setTrigger(true);
        object.transform().setPosition(at);
        return object;
    }
    // Has a tag but no collider, so the pilot has to find bots without a physics query.
    engine::SceneObject& bot(const Vector3& at) {
        engine::SceneObject& object = makeObject("Bot");
        object.setTag("Enemy");
        object.transform().setPosition(at);
        return object;
    }

    // The wish is a direction on the ground: its x is world x and its y is world z.
    Vector2 wish() const { return pilot->lastWish(); }

    engine::SceneObject* player = nullptr;
    std::shared_ptr<engine::ThumbInputSource> thumb;
    autoplay::AutoplayPilot* pilot = nullptr;
};

void expectDirection(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "(" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "(" << actual.x << ", " << actual.y << ")";
}

TEST_F(AutoplayPilotTest, TouchesToStartThenLiftsAndLandsAgainWhenTheJoystickAppears) {
    step(2);
    EXPECT_TRUE(Input::pointerHeld());  // the first touch starts the match
    send(Events::GAME_STARTED);
    step(2);
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    step();
    // No pick-up and no bot: nothing to walk to, so the thumb stays off the screen.
    EXPECT_FALSE(Input::pointerHeld());
    pickUp({0, 0, 6});
    step(2);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::getTouch(0).position, Vector2(500, 400));  // lands on the rest point first
    step();
    EXPECT_EQ(Input::getTouch(0).position, Vector2(500, 500));  // screen up is world +z
}

TEST_F(AutoplayPilotTest, ByDayWalksToTheNearestShownPickUp) {
    startMatch();
    pickUp({10, 0, 0});
    pickUp({0, 0, -4});
    pickUp({1, 0, 1}).setActive(false);  // a hidden one does not count
    // The shown pick-ups are 10 and 4 away, so the wish is (0, -1). The hidden one, about 1.4
    // away, would win if it counted.
    step(3);
    expectDirection(wish(), {0, -1});
    EXPECT_EQ(Input::getTouch(0).position, Vector2(500, 300));
}

TEST_F(AutoplayPilotTest, ByNightClosesInOnTheNearestBotThenCirclesIt) {
    startMatch();
    sendCanFight(true);
    pickUp({0, 0, 2});  // pick-ups no longer matter
    engine::SceneObject& near = bot({10, 0, 0});
    bot({-20, 0, 0});
    step();
    expectDirection(wish(), {1, 0});

    near.transform().setPosition({3.5f, 0, 0});
    step();
    EXPECT_NEAR(wish().x, 0.0f, 1e-4f);  // sideways, on the orbit
    // Circling either way round is accepted, so only the size of the sideways part is checked.
    EXPECT_NEAR(std::abs(wish().y), 1.0f, 1e-4f);

    near.transform().setPosition({1, 0, 0});
    step();
    EXPECT_LT(wish().x, -0.4f);  // too close: backs off while circling

    engine::Object::destroy(&near);
    step(2);
    expectDirection(wish(), {-1, 0});  // on to the next one

    sendCanFight(false);
    // The only pick-up is at (0, 0, 2), which makes the wish (0, 1) again.
    step();
    expectDirection(wish(), {0, 1});  // daybreak: back to the pick-up
}

TEST_F(AutoplayPilotTest, TurnsAsideFromABuildingInTheWay) {
    startMatch();
    pickUp({10, 0, 0});
    engine::SceneObject& wall = makeObject("Wall");
    wall.setLayer(kBuildingLayerNumber);
    // The near face is at 1.2 - 0.25 = 0.95 and reaches 1.5 to either side, so it blocks the
    // straight way to the pick-up.
    wall.addComponent<engine::BoxCollider>().setSize({0.5f, 3, 3});
    wall.transform().setPosition({1.2f, 0.5f, 0});
    step(2);
    EXPECT_LT(wish().x, 0.9f);
    EXPECT_GT(glm::length(wish()), 0.99f);
    // A ray 1.6 long along the wish must miss the wall, so the wish's x has to stay below about
    // 0.95 / 1.6 = 0.59. The length check above makes sure the pilot turns aside and doesn't
    // simply slow down.
    EXPECT_FALSE(engine::Physics::raycast({0, 0.5f, 0}, {wish().x, 0, wish().y}, 1.6f,
                                          static_cast<uint32_t>(Layers::BUILDING_LAYER)));
}

TEST_F(AutoplayPilotTest, DragsWithinTheShownJoysticksRange) {
    auto& canvas = ui_test::makeCanvas("Menu");
    // Anchors at opposite corners with no extra size stretch the joystick's area over the whole
    // canvas.
    auto& area = ui_test::makeRect("Joystick", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
    auto& base = ui_test::makeRect("Base", area, {0, 0}, {0, 0}, {300, 300});
    auto& joystick = area.sceneObject().addComponent<engine::FloatingJoystick>();
    joystick.background = &base;
    joystick.handleRange = 0.8f;  // 150 px radius x 0.8 = 120 px of travel
    pickUp({5, 0, 0});
    startMatch();
    step(3);
    // 114 pixels out, at x = 614. The fixture's reach of 100 would have stopped at 600, so the
    // shown joystick's range takes its place.
    EXPECT_NEAR(Input::getTouch(0).position.x, 500 + 120 * 0.95f, 1e-3f);  // just inside the rim
}

TEST_F(AutoplayPilotTest, TapsTheShownResultButtonAfterAPauseAndOnlyThen) {
    auto& canvas = ui_test::makeCanvas("Menu");
    auto& rect = ui_test::makeRect("NextButton", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120},
                                   {0, -200});
    rect.sceneObject().addComponent<engine::Image>();
    int clicks = 0;
    rect.sceneObject().addComponent<engine::Button>().onClick.addListener([&] { ++clicks; });
    rect.sceneObject().setActive(false);
    startMatch();
    pickUp({0, 0, 5});
    step();

    send(Events::LEVEL_COMPLETED);
    rect.sceneObject().setActive(true);
    autoplay::AutoplayPilot::Tuning tuning;
    // The pilot keeps its default tuning here, so a default Tuning gives the same pause, converted
    // into frames.
    const int pauseFrames = static_cast<int>(tuning.resultPause / kFrame);
    step(pauseFrames - 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Input::pointerHeld());  // the thumb is off the screen while the result shows
    // Ends four frames past the pause, which leaves time for the tap to go down and up, since a
    // click needs both.
    step(6);
    EXPECT_EQ(clicks, 1);
    // The screen's centre (540, 960), moved 200 down by the button's anchored position.
    EXPECT_EQ(Input::pointerPosition(), Vector2(540, 760));  // the button's centre

    // The level reloads: the panel goes away and the pilot plays again.
    rect.sceneObject().setActive(false);
    send(Events::LEVEL_LOADED);
    step(3);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
