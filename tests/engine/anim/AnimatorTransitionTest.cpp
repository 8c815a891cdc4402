/*
 * Checks transitions that the animator starts by itself from conditions on parameters or from an
 * exit time. The fixture adds a transition list to the base layer of the shared controller, and
 * the tests then set parameters, step frames and see which state is current. Within a frame the
 * current state advances first and transitions are tested afterwards, so a switch without a fade
 * lands in the new state at time 0.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/AnimatorFixture.h"

namespace anim_test {
namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

class AnimatorTransitionTest : public AnimatorFixture {
protected:
    /// Idle <-> Run on the "Run" bool; any state -> Die on the "Shoot" trigger with a fade of
    /// half of the source state; Die -> Idle once Die has ended.
    engine::Animator& makeCharacter() {
        auto controller = heroController();
        // Members left out carry meaning here. No source state means any state, no duration means
        // an immediate switch, and the last transition has no condition, so its exit time alone
        // decides. The list has to be in place before the controller is handed to the animator.
        controller.layers[0].transitions = {
            {.from = "Idle", .to = "Run", .conditions = {{.parameter = "Run", .mode = AnimatorConditionMode::If}}},
            {.from = "Run", .to = "Idle", .conditions = {{.parameter = "Run", .mode = AnimatorConditionMode::IfNot}}},
            {.to = "Die", .conditions = {{.parameter = "Shoot"}}, .duration = 0.5f},
            {.from = "Die", .to = "Idle", .exitTime = 1.0f},
        };
        auto& animator = makeObject("Hero").addComponent<engine::Animator>();
        animator.setController(controller);
        return animator;
    }
};

TEST_F(AnimatorTransitionTest, ABoolMovesBetweenStatesAfterTheFrameAdvances) {
    auto& animator = makeCharacter();
    animator.setBool("Run", true);
    // Setting a parameter does not move the state by itself; the change waits for the next frame.
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
    step(1, kQuarter);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Run");
    // The frame's time went to Idle before the switch, so Run has not advanced yet.
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 0.0f);
    step(1, kQuarter);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Run");
    animator.setBool("Run", false);
    step(1, kQuarter);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
}

TEST_F(AnimatorTransitionTest, ATriggerFiresOnceAndIsConsumed) {
    auto& animator = makeCharacter();
    animator.setTrigger("Shoot");
    step(1, kQuarter);
    // The trigger is used up when the fade starts, not when it ends.
    EXPECT_FALSE(animator.isTriggerSet("Shoot"));
    EXPECT_TRUE(animator.isInTransition(0));
    EXPECT_EQ(animator.nextStateInfo(0).name, "Die");
    step(2, kQuarter);  // the fade lasts half of Idle's second
    EXPECT_EQ(animator.currentStateInfo(0).name, "Die");
    EXPECT_FALSE(animator.isInTransition(0));
    // "Any state" does not lead back into the state it points at.
    animator.setTrigger("Shoot");
    // Die is 0.5 seconds in after the fade, plus this frame, so it is well short of its 2 seconds
    // and its exit transition cannot interfere. With no transition taken, the trigger stays set.
    step(1, kQuarter);
    EXPECT_TRUE(animator.isTriggerSet("Shoot"));
    EXPECT_EQ(animator.currentStateInfo(0).name, "Die");
}

TEST_F(AnimatorTransitionTest, AnExitTimeWaitsForTheEndOfTheSourceState) {
    auto& animator = makeCharacter();
    animator.play("Die");
    // Seven frames give 1.75 / 2 = 0.875, below the exit time of 1; the eighth reaches exactly 1
    // and Die is left.
    step(7, kQuarter);  // 1.75 of Die's 2 seconds
    EXPECT_EQ(animator.currentStateInfo(0).name, "Die");
    step(1, kQuarter);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
}

// Greater and Less are strict, so a value equal to its threshold does not fire. A missing
// parameter fails its condition even for IfNot: it does not count as false.
TEST_F(AnimatorTransitionTest, ConditionModesCompareWithTheirThreshold) {
    struct Case {
        const char* parameter;
        AnimatorConditionMode mode;
        float threshold;
        bool fires;
    };
    // speedMultiplier is 1.0 and Ammo is 3 at the start; Run is false.
    const Case cases[] = {
        {"speedMultiplier", AnimatorConditionMode::Greater, 0.5f, true},
        {"speedMultiplier", AnimatorConditionMode::Greater, 1.0f, false},
        {"speedMultiplier", AnimatorConditionMode::Less, 1.5f, true},
        {"Ammo", AnimatorConditionMode::Less, 3.0f, false},
        {"Ammo", AnimatorConditionMode::Equals, 3.0f, true},
        {"Ammo", AnimatorConditionMode::NotEqual, 3.0f, false},
        {"speedMultiplier", AnimatorConditionMode::Equals, 1.0f, false},  // equality is for integers
        {"Run", AnimatorConditionMode::IfNot, 0.0f, true},
        {"Missing", AnimatorConditionMode::IfNot, 0.0f, false},
    };
    for (const auto& c : cases) {
        auto controller = heroController();
        // The single transition has no duration, so one frame settles whether it fires and the
        // current state's name is enough to tell.
        controller.layers[0].transitions = {
            {.from = "Idle", .to = "Die", .conditions = {{.parameter = c.parameter, .mode = c.mode, .threshold = c.threshold}}}};
        auto& animator = makeObject("Hero").addComponent<engine::Animator>();
        animator.setController(controller);
        step(1, kQuarter);
        EXPECT_EQ(animator.currentStateInfo(0).name == "Die", c.fires) << c.parameter << " " << static_cast<int>(c.mode);
        // Keeps this row's animator from running on while later rows are tested.
        animator.setEnabled(false);
    }
}

}  // namespace
}  // namespace anim_test
