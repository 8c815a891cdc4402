/*
 * These tests drive an AnimatorComponent and then read the engine Animator behind it, so they
 * check what actually reached the controller rather than what the wrapper reports. The fixture
 * builds a parent object with the wrapper and a child with the Animator, and links the two by
 * hand. Time moves on only through step, which lets a test compare exact normalized times. The
 * later tests cover an inactive object, a disabled wrapper and a wrapper that was given no
 * Animator at all.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Json.h"
#include "tests/engine/anim/AnimatorFixture.h"
#include "util/animator/AnimatorComponent.h"

namespace {

using engine::Animator;
using engine::LogLevel;
using Vexlo::AnimatorComponent;

class AnimatorComponentTest : public anim_test::AnimatorFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because makeObject and the log used below come
        // from it.
        AnimatorFixture::SetUp();
        // The controller sits on a child, as on the game's characters.
        auto& root = makeObject("Character");
        auto& model = makeObject("Model", &root.transform());
        animator = &model.addComponent<Animator>();
        animator->setController(anim_test::heroController());
        wrapper = &root.addComponent<AnimatorComponent>();
        // The Animator is on the child and the wrapper on the parent, so the link is set
        // explicitly here. The lone wrapper in the last test skips this call and has no
        // controller.
        wrapper->setAnimator(animator);
    }

    Animator* animator = nullptr;
    AnimatorComponent* wrapper = nullptr;
};

TEST_F(AnimatorComponentTest, TheSameTriggerTwiceInARowIsPendingOnce) {
    wrapper->setTrigger("Shoot");
    wrapper->setTrigger("Shoot");
    // consumeTrigger clears what it reads: the first call returns true and the second false, which
    // shows that two setTrigger calls left one pending trigger and not a queue of two.
    EXPECT_TRUE(animator->consumeTrigger("Shoot"));
    EXPECT_FALSE(animator->consumeTrigger("Shoot"));
}

TEST_F(AnimatorComponentTest, ANewTriggerResetsThePendingOne) {
    auto controller = anim_test::heroController();
    // The added parameter gives the controller a second trigger. The changed copy must be handed
    // over with setController before the triggers are set.
    controller.parameters.push_back({.name = "Reload", .type = engine::AnimatorParameterType::Trigger});
    animator->setController(controller);
    wrapper->setTrigger("Shoot");
    wrapper->setTrigger(Animator::stringToHash("Reload"));
    EXPECT_FALSE(animator->isTriggerSet("Shoot"));
    EXPECT_TRUE(animator->isTriggerSet("Reload"));
}

TEST_F(AnimatorComponentTest, StopRestsOnTheFirstFrameAndResumePlaysOnFromThere) {
    wrapper->playAnimation("Run");
    step(1, kQuarter);
    EXPECT_FLOAT_EQ(animator->currentStateInfo(0).normalizedTime, 0.5f);
    wrapper->stopAnimation();
    // A running Animator would advance during these two steps, as one step already took Run from 0
    // to 0.5. Reading 0.0 afterwards shows that it was rewound and then held.
    step(2, kQuarter);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(animator->currentStateInfo(0).name, "Run");
    EXPECT_FLOAT_EQ(animator->currentStateInfo(0).normalizedTime, 0.0f);
    wrapper->resumeAnimation();
    step(1, kQuarter);
    EXPECT_FLOAT_EQ(animator->currentStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorComponentTest, PauseFreezesAndResetRestartsTheLastPlayedStateOnItsLayer) {
    wrapper->playAnimation(Animator::stringToHash("Aim"));
    EXPECT_EQ(wrapper->currentAnimationHash(), Animator::stringToHash("Aim"));
    step(1, kQuarter);
    wrapper->pauseAnimation();
    step(1, kQuarter);
    // The value is 0.5 from the single step before the pause; the step after it adds nothing. Aim
    // is read on layer 1, although playAnimation was given no layer.
    EXPECT_FLOAT_EQ(animator->currentStateInfo(1).normalizedTime, 0.5f);
    wrapper->resetAnimation();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentStateInfo(1).name, "Aim");
    EXPECT_FLOAT_EQ(animator->currentStateInfo(1).normalizedTime, 0.0f);
}

TEST_F(AnimatorComponentTest, BlendingCrossFadesWithTheGivenTimes) {
    wrapper->playBlendingAnimation("Die", 1.0f, 0, 0.25f, 0.5f);
    EXPECT_TRUE(animator->isInTransition(0));
    // No step runs between the call and these checks, so the last two arguments can be read back
    // unchanged: 0.25 as the start time of the next state and 0.5 as the transition progress.
    EXPECT_FLOAT_EQ(animator->transitionProgress(0), 0.5f);
    EXPECT_FLOAT_EQ(animator->nextStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(wrapper->currentAnimationHash(), Animator::stringToHash("Die"));
}

TEST_F(AnimatorComponentTest, SpeedOffsetAndParametersAreWrittenToTheController) {
    wrapper->changeSpeedMultiplier(2.0f);
    wrapper->changeOffset(0.1f);
    wrapper->changeParameter("Ammo", 9);
    wrapper->changeParameter("Run", true);
    // This writes the same controller parameter as changeOffset but goes round the wrapper's own
    // record. The controller therefore reads 0.3 while cycleOffset() still returns 0.1.
    wrapper->changeParameter(Animator::stringToHash("cycleOffset"), 0.3f);
    EXPECT_FLOAT_EQ(animator->getFloat("speedMultiplier"), 2.0f);
    EXPECT_FLOAT_EQ(wrapper->animationSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(wrapper->cycleOffset(), 0.1f);
    EXPECT_FLOAT_EQ(animator->getFloat("cycleOffset"), 0.3f);
    EXPECT_EQ(animator->getInteger("Ammo"), 9);
    EXPECT_TRUE(animator->getBool("Run"));
    wrapper->setBool("Run", false);
    EXPECT_FALSE(animator->getBool("Run"));
    EXPECT_EQ(log().count(LogLevel::Info), 0u);
}

TEST_F(AnimatorComponentTest, AnInactiveControllerIsLoggedAndStillWritten) {
    animator->sceneObject().setActive(false);
    wrapper->changeSpeedMultiplier(2.0f);
    EXPECT_FLOAT_EQ(animator->getFloat("speedMultiplier"), 2.0f);
    EXPECT_TRUE(log().contains(LogLevel::Info,
                               "[AnimatorComponent::checkActiveInHierarchy] 'Model' is inactive in the hierarchy."));
    log().clear();
    wrapper->changeOffset(0.5f);
    wrapper->changeParameter("Ammo", 1);
    wrapper->resetAnimation();
    // Three calls give three messages, so each of them makes the activity check once,
    // resetAnimation included.
    EXPECT_EQ(log().count("[AnimatorComponent::checkActiveInHierarchy] 'Model' is inactive in the hierarchy."), 3u);
}

TEST_F(AnimatorComponentTest, EnablingAndDisablingTheComponentSwitchesTheController) {
    wrapper->setEnabled(false);
    EXPECT_FALSE(animator->enabled());
    wrapper->setEnabled(true);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(AnimatorComponentTest, TheControllerIsAnAuthoredReference) {
    auto& authored = makeObject("Authored").addComponent<AnimatorComponent>();
    // The field is found by its reflected name, a string the compiler can't check. Renaming the
    // field without changing its registration would break this assignment.
    engine::setField(authored, "_animator", engine::Value(engine::Ref<engine::Object>(animator)));
    EXPECT_EQ(authored.animator(), animator);
    EXPECT_EQ(AnimatorComponent::staticType().name(), "Vexlo.AnimatorComponent");
}

TEST_F(AnimatorComponentTest, WithoutAControllerNothingHappens) {
    auto& lone = makeObject("Lone").addComponent<AnimatorComponent>();
    lone.playAnimation("Run");
    lone.setTrigger("Shoot");
    lone.stopAnimation();
    lone.changeSpeedMultiplier(3.0f);
    lone.setEnabled(false);
    // The wrapper keeps the hash and the speed itself, so both getters answer without a
    // controller, and none of the calls above may log anything.
    EXPECT_EQ(lone.currentAnimationHash(), Animator::stringToHash("Run"));
    EXPECT_FLOAT_EQ(lone.animationSpeed(), 3.0f);
    EXPECT_TRUE(log().lines().empty());
}

}  // namespace
