/*
 * Exercises an animator driven by direct calls: play, cross-fade, parameters, triggers and
 * replacing the controller. A test usually makes an animator, changes it, advances the engine by
 * quarter-second frames and reads the state info of a layer. Time moves only in a step, through
 * one animation system that serves the animators of an engine, while play and parameter changes
 * show at once. Wrong names, ids and layers are expected to leave a warning in the log and the
 * animator unchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/runtime/Time.h"
#include "tests/engine/anim/AnimatorFixture.h"

namespace anim_test {
namespace {

using engine::Animator;
using engine::LogLevel;

TEST_F(AnimatorFixture, EveryLayerStartsInItsDefaultStateWithDefaultParameters) {
    auto& animator = makeAnimator();
    ASSERT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
    EXPECT_EQ(animator.currentStateInfo(0).nameHash, Animator::stringToHash("Idle"));
    EXPECT_EQ(animator.currentStateInfo(1).name, "Relaxed");
    // Values come from the parameter defaults in the controller; Run and Shoot give none and so
    // start as false and unset.
    EXPECT_FLOAT_EQ(animator.getFloat("speedMultiplier"), 1.0f);
    EXPECT_EQ(animator.getInteger("Ammo"), 3);
    EXPECT_FALSE(animator.getBool("Run"));
    EXPECT_FALSE(animator.isTriggerSet("Shoot"));
    // Layers are numbered 0 and 1, so index 2 is just past the end and must give an invalid info
    // instead of failing.
    EXPECT_FALSE(animator.currentStateInfo(2).valid());
}

TEST_F(AnimatorFixture, NormalisedTimeAdvancesInTheFrameAndLoopingStatesKeepCounting) {
    auto& animator = makeAnimator();
    step(5, kQuarter);
    // Five quarters of Idle's one second make 1.25: the whole part counts finished loops and the
    // fraction is the place in the current one.
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 1.25f);
    animator.play("Die");
    step(12, kQuarter);  // three seconds of a two-second state
    // Die does not loop, so 3 / 2 = 1.5 is held at 1.
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 1.0f);
}

// The expected value is frame time × time scale × animator speed × speedMultiplier, divided by
// Run's length. In the last row that is 0.25 × 0.5 × 2 × 1 / 0.5 = 0.5. A time scale of 0 stops
// the animation altogether.
TEST_F(AnimatorFixture, SpeedsMultiplyAndFollowTheScaledClock) {
    struct Case {
        float animatorSpeed, speedMultiplier, timeScale, expected;
    };
    // Run lasts half a second; one quarter-second frame each.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.5f},
        {0.5f, 1.0f, 1.0f, 0.25f},
        {1.0f, 2.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 0.0f},
        {2.0f, 1.0f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        auto& animator = makeAnimator();
        animator.play("Run");
        animator.setSpeed(c.animatorSpeed);
        animator.setFloat("speedMultiplier", c.speedMultiplier);
        // The time scale is shared by the whole engine, so it is set again for each row before the
        // frame runs.
        engine::Time::setTimeScale(c.timeScale);
        step(1, kQuarter);
        EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, c.expected)
            << c.animatorSpeed << " " << c.speedMultiplier << " " << c.timeScale;
        // Animators from earlier rows stay in the scene, and disabling them keeps them from
        // advancing in later rows.
        animator.setEnabled(false);
    }
}

TEST_F(AnimatorFixture, TheCycleOffsetParameterShiftsTheReportedTime) {
    auto& animator = makeAnimator();
    animator.play("Run");
    animator.setFloat("cycleOffset", 0.3f);
    step(1, kQuarter);
    // The frame contributes 0.25 / 0.5 = 0.5 and the parameter adds 0.3 to what is reported.
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 0.8f);
}

TEST_F(AnimatorFixture, ADisabledAnimatorIsFrozenAndKeepsItsState) {
    auto& animator = makeAnimator();
    animator.play("Run");
    animator.setBool("Run", true);
    step(1, kQuarter);
    animator.setEnabled(false);
    // Were the animator still running, this second would add two whole loops of Run. After
    // enabling, the next frame must carry on from 0.5 to 1.0 and not start over.
    step(4, kQuarter);
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(animator.getBool("Run"));
    animator.setEnabled(true);
    step(1, kQuarter);
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorFixture, PlayByNameOrIdAtATimeAndOnTheLayerThatHasTheState) {
    auto& byName = makeAnimator("ByName");
    auto& byId = makeAnimator("ById");
    // With kAnyLayer the animator looks for the layer that holds the state, here layer 1, while
    // the second call names that layer itself. The last argument is a normalised start time, so
    // 0.5 means halfway through Aim whatever its length.
    byName.play("Aim", Animator::kAnyLayer, 0.5f);
    byId.play(Animator::stringToHash("Aim"), 1, 0.5f);
    for (Animator* animator : {&byName, &byId}) {
        EXPECT_EQ(animator->currentStateInfo(1).name, "Aim");
        EXPECT_FLOAT_EQ(animator->currentStateInfo(1).normalizedTime, 0.5f);
        // The base layer must not be disturbed by a play on the upper one.
        EXPECT_EQ(animator->currentStateInfo(0).name, "Idle");
    }
}

TEST_F(AnimatorFixture, UnknownStatesAndLayersAreLoggedAndChangeNothing) {
    auto& animator = makeAnimator();
    // Moving Idle to 0.25 first makes an unwanted restart visible, since it would put the time
    // back to 0.
    step(1, kQuarter);
    animator.play("Fly");
    animator.play("Aim", 0);  // Aim is on the other layer
    // Run exists, but the layer does not, so the warning is about the layer.
    animator.crossFade("Run", 0.5f, 5);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FALSE(animator.isInTransition(0));
    // The message shows the state's hash even though the call passed a name.
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[Animator::play] Hero (Animator) has no state " +
                                                      std::to_string(Animator::stringToHash("Fly")) + "."));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[Animator::crossFade] Hero (Animator) has no layer 5."));
    EXPECT_EQ(log().count(LogLevel::Warning), 3u);
}

TEST_F(AnimatorFixture, ACrossFadeLastsItsShareOfTheCurrentStateAndThenSwitches) {
    auto& animator = makeAnimator();
    // The fade length is a share of the state being left, not a number of seconds. Run keeps its
    // own clock meanwhile: one frame brings the fade to 0.25 / 0.5 and Run to 0.25 / 0.5 as well.
    // The second frame ends the fade, and Run becomes current at 1.0 without losing the time it
    // gathered.
    animator.crossFade("Run", 0.5f);  // half of Idle's one second
    EXPECT_TRUE(animator.isInTransition(0));
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
    step(1, kQuarter);
    EXPECT_FLOAT_EQ(animator.transitionProgress(0), 0.5f);
    EXPECT_EQ(animator.nextStateInfo(0).name, "Run");
    EXPECT_FLOAT_EQ(animator.nextStateInfo(0).normalizedTime, 0.5f);
    step(1, kQuarter);
    EXPECT_FALSE(animator.isInTransition(0));
    EXPECT_EQ(animator.currentStateInfo(0).name, "Run");
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorFixture, ACrossFadeCanStartPartWayWithAnOffsetInTheNewState) {
    auto& animator = makeAnimator();
    // The arguments after the layer are the start time in Die and the progress at which the fade
    // begins. The fade spans one second of Idle, so a quarter-second frame takes it from 0.75 to 1
    // and ends it. Die moves from 0.25 by 0.25 / 2 to 0.375.
    animator.crossFade("Die", 1.0f, 0, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ(animator.transitionProgress(0), 0.75f);
    EXPECT_FLOAT_EQ(animator.nextStateInfo(0).normalizedTime, 0.25f);
    step(1, kQuarter);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Die");
    EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 0.375f);

    animator.crossFade("Idle", 0.0f);  // no duration: at once
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
    EXPECT_FALSE(animator.isInTransition(0));
}

// Setting by hash and reading by name, and the other way round, shows that both reach the same
// stored value.
TEST_F(AnimatorFixture, ParametersByNameAndByIdAreTheSame) {
    auto& animator = makeAnimator();
    animator.setFloat(Animator::stringToHash("speedMultiplier"), 2.5f);
    animator.setInteger("Ammo", 7);
    animator.setBool(Animator::stringToHash("Run"), true);
    EXPECT_FLOAT_EQ(animator.getFloat("speedMultiplier"), 2.5f);
    EXPECT_EQ(animator.getInteger(Animator::stringToHash("Ammo")), 7);
    EXPECT_TRUE(animator.getBool("Run"));
    EXPECT_EQ(log().count(LogLevel::Warning), 0u);
}

TEST_F(AnimatorFixture, MissingOrMistypedParametersAreLoggedAndReadAsZero) {
    auto& animator = makeAnimator();
    // Run is a bool, and a setter of another type must refuse it without converting the value.
    animator.setFloat("Run", 1.0f);
    animator.setBool("Jump", true);
    // The float holds 1, so a result of 0 shows that a read of the wrong type is not converted
    // either.
    EXPECT_EQ(animator.getInteger("speedMultiplier"), 0);
    // A parameter that exists with another type is reported by its name, while an unknown one is
    // reported by its hash.
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[Animator::setFloat] Hero (Animator) has no float parameter 'Run'."));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[Animator::setBool] Hero (Animator) has no bool parameter " +
                                                      std::to_string(Animator::stringToHash("Jump")) + "."));
    EXPECT_FALSE(animator.getBool("Run"));
    EXPECT_FLOAT_EQ(animator.getFloat("speedMultiplier"), 1.0f);
}

TEST_F(AnimatorFixture, TriggersStaySetUntilConsumedOrReset) {
    auto& animator = makeAnimator();
    animator.setTrigger("Shoot");
    // No transition in this controller uses the trigger, so passing frames must not clear it.
    step(3, kQuarter);
    EXPECT_TRUE(animator.isTriggerSet("Shoot"));
    EXPECT_TRUE(animator.getBool("Shoot"));
    // Consuming returns whether the trigger was set and clears it, so the second call gets false.
    EXPECT_TRUE(animator.consumeTrigger("Shoot"));
    EXPECT_FALSE(animator.consumeTrigger("Shoot"));
    animator.setTrigger(Animator::stringToHash("Shoot"));
    animator.resetTrigger("Shoot");
    EXPECT_FALSE(animator.isTriggerSet("Shoot"));
}

TEST_F(AnimatorFixture, OneSystemAdvancesEveryAnimatorOncePerFrame) {
    auto& first = makeAnimator("First");
    auto& second = makeAnimator("Second");
    auto& inactive = makeAnimator("Inactive");
    // Deactivating the object takes its animator out of the system, which is why three animators
    // give a count of two.
    inactive.sceneObject().setActive(false);
    EXPECT_TRUE(engine::AnimationSystem::isInstalled());
    EXPECT_EQ(engine::AnimationSystem::registeredCount(), 2u);
    step(1, kQuarter);
    EXPECT_FLOAT_EQ(first.currentStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(second.currentStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(inactive.currentStateInfo(0).normalizedTime, 0.0f);
    engine::Object::destroy(&second.sceneObject());
    // The count is read after another frame has run, so the test does not require the destroyed
    // animator to drop out within the destroy call itself.
    step(1, kQuarter);
    EXPECT_EQ(engine::AnimationSystem::registeredCount(), 1u);
}

TEST_F(AnimatorFixture, ReplacingTheControllerStartsItsLayersAgain) {
    auto& animator = makeAnimator();
    animator.play("Die", 0, 0.5f);
    // The changed state and parameter give the new controller something to reset: Ammo must return
    // to its default of 3.
    animator.setInteger("Ammo", 0);
    auto shared = std::make_shared<const engine::AnimatorControllerDefinition>(heroController());
    animator.setController(shared);
    // The shared definition is kept by pointer, not copied.
    EXPECT_EQ(animator.controller(), shared);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Idle");
    EXPECT_EQ(animator.getInteger("Ammo"), 3);
    // A null controller is accepted and leaves the animator with no layers.
    animator.setController(nullptr);
    EXPECT_EQ(animator.layerCount(), 0);
}

// Without the fixture: two engines one after the other, each with its own system.
TEST(AnimationSystemTest, EachEngineGetsItsOwnSystem) {
    for (int run = 0; run < 2; ++run) {
        // The engine is destroyed at the end of each pass, before the next one is built. A
        // registration left over from the first pass would make the second count 2.
        engine::Engine engine;
        auto& animator = engine::SceneObject::create("Hero").addComponent<Animator>();
        animator.setController(heroController());
        EXPECT_EQ(engine::AnimationSystem::registeredCount(), 1u);
        engine.step(0.25f);
        EXPECT_FLOAT_EQ(animator.currentStateInfo(0).normalizedTime, 0.25f) << "run " << run;
    }
    // Both engines are gone by now, and the system must have gone with them.
    EXPECT_FALSE(engine::AnimationSystem::isInstalled());
}

}  // namespace
}  // namespace anim_test
