/*
 * Drives a pointer-following hand with scripted touches and checks its position and scale after
 * timed steps.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"
#include "ui/helpers/CPIHand.h"

namespace {

class CPIHandTest : public testing_support::EngineFixture {};

TEST_F(CPIHandTest, TrailsThePointerAtItsMaximumSpeedAndSqueezesWhilePressed) {
    auto input = std::make_shared<engine::ScriptedInputSource>();
    engine::Input::setSource(input);
    auto& hand = makeObject("Hand").addComponent<Vexlo::CPIHand>();
    hand.maxSpeed = 1000.0f;
    hand.scaleOnPress = 0.5f;

    input->touchDown(0, {300, 400});
    // The hand starts at the origin and the pointer is 500 away, so 1000 × 0.1 = 100 pixels is a
    // fifth of the way: (60, 80).
    step(1, 0.1f);  // 100 pixels of the 500 toward the pointer
    EXPECT_NEAR(hand.transform().position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(hand.transform().position().y, 80.0f, 1e-3f);
    // Four more steps would be enough to arrive; the surplus ones would expose an overshoot.
    step(8, 0.1f);
    EXPECT_NEAR(hand.transform().position().x, 300.0f, 1e-3f);  // arrived, no overshoot
    EXPECT_NEAR(hand.transform().localScale().x, 0.5f, 1e-5f);

    input->touchUp(0);
    // The scale returns gradually: partway after 0.1 s, back at 1 after 0.2 s.
    step(1, 0.1f);
    EXPECT_GT(hand.transform().localScale().x, 0.5f);
    EXPECT_LT(hand.transform().localScale().x, 1.0f);
    step(1, 0.1f);
    EXPECT_NEAR(hand.transform().localScale().x, 1.0f, 1e-5f);
}

}  // namespace
