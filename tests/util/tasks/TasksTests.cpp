/*
 * Steps a simulated clock and checks when timed callbacks run and how two flickering lights
 * behave. TaskInterval has to be polled by its caller, while TaskRepeater, once activated, checks
 * the time itself in a task tied to its owner component. The light tests sample the values after
 * each frame and compare them with their bounds. The last test checks a target's world position
 * under a parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Time.h"
#include "tests/support/EngineFixture.h"
#include "util/tasks/LightFlicker.h"
#include "util/tasks/LightFlicker2.h"
#include "util/tasks/TargetPoint.h"
#include "util/tasks/TaskInterval.h"
#include "util/tasks/TaskRepeater.h"

using namespace engine;

namespace {
class TasksTest : public testing_support::EngineFixture {
protected:
    Component& owner() { return makeObject("Owner").addComponent<Component>(); }
};

}  // namespace

TEST_F(TasksTest, TaskIntervalFirstRunsAtIntervalMinusOneThenEveryInterval) {
    Component& c = owner();
    std::vector<float> runs;
    TaskInterval interval(&c, 2.0f, [&] { runs.push_back(Time::time()); });
    // Six seconds of frames, polled once each. With an interval of 2 the first run is due at 2 - 1
    // = 1 second, then at 3 and 5, which gives three runs.
    for (int i = 0; i < 60 * 6; ++i) {
        step(1);
        interval.requestTaskExecution();
    }
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 1.0f, 0.02f);
    EXPECT_NEAR(runs[1], 3.0f, 0.02f);
    EXPECT_NEAR(runs[2], 5.0f, 0.02f);
}

TEST_F(TasksTest, TaskIntervalAtOrBelowOneSecondRunsAtOnce) {
    Component& c = owner();
    int runs = 0;
    // The first run is due at 0.5 - 1 = -0.5 seconds, already past, so the first request runs
    // without a step. The second comes at the same moment and is refused.
    TaskInterval interval(&c, 0.5f, [&] { ++runs; });
    EXPECT_TRUE(interval.requestTaskExecution());
    EXPECT_FALSE(interval.requestTaskExecution());
    EXPECT_EQ(runs, 1);
}

TEST_F(TasksTest, TaskRepeaterRunsOnTheFifthOfASecondChecks) {
    Component& c = owner();
    std::vector<float> runs;
    TaskRepeater repeater(&c, 0.5f, [&] { runs.push_back(Time::time()); });
    repeater.activate();
    repeater.activate();  // already active: no second task
    step(100, 0.02f);     // two seconds
    // The time is checked every 0.2 seconds, so an interval of 0.5 is first seen as passed at 0.6,
    // not at 0.5. Later runs count from the last one: 1.1 is seen at 1.2 and 1.7 at 1.8. The
    // tolerance grows by one 0.02 frame per run because the delays can add up.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NEAR(runs[0], 0.6f, 0.021f);
    EXPECT_NEAR(runs[1], 1.2f, 0.041f);
    EXPECT_NEAR(runs[2], 1.8f, 0.061f);

    repeater.deactivate();
    // A second deactivate must be harmless, and no run may follow in the next two seconds.
    repeater.deactivate();
    step(100, 0.02f);
    EXPECT_EQ(runs.size(), 3u);
    // Despite its name, this returns the interval in seconds that was passed in, not a rate.
    EXPECT_FLOAT_EQ(repeater.Frequency(), 0.5f);
}

TEST_F(TasksTest, TaskRepeaterFirstRunCountsFromCreationNotActivation) {
    Component& c = owner();
    int runs = 0;
    TaskRepeater repeater(&c, 1.0f, [&] { ++runs; });
    step(75, 0.02f);  // 1.5 s before activation
    repeater.activate();
    // No step lies between activate and this check, so the first check runs inside activate
    // itself.
    EXPECT_EQ(runs, 1);  // the task's first check finds the interval long passed
}

TEST_F(TasksTest, TaskRepeaterStopsWithItsOwner) {
    Component& c = owner();
    int runs = 0;
    TaskRepeater repeater(&c, 0.2f, [&] { ++runs; });
    repeater.activate();
    step(30, 0.02f);
    const int before = runs;
    EXPECT_GT(before, 0);
    // The repeater is not deactivated here; disabling the owner alone must end its task.
    c.setEnabled(false);
    step(30, 0.02f);
    EXPECT_EQ(runs, before);
}

TEST_F(TasksTest, TaskRepeaterDoesNotReenterWhileBusy) {
    Component& c = owner();
    int depth = 0, maxDepth = 0;
    // The callback needs the repeater before it is constructed, so it goes through this pointer,
    // which must be set before activate.
    TaskRepeater* self = nullptr;
    TaskRepeater repeater(&c, 0.0f, [&] {
        maxDepth = std::max(maxDepth, ++depth);
        // With a zero interval the restarted task is due at once. Without a busy guard it would
        // call this callback again from inside itself, and the depth would reach 2.
        self->deactivate();
        self->activate();  // a new task starts while this one runs
        --depth;
    });
    self = &repeater;
    repeater.activate();
    step(10, 0.02f);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(TasksTest, LightFlickerStaysBetweenHalfAndFullIntensity) {
    SceneObject& lamp = makeObject("Lamp");
    auto& light = lamp.addComponent<Light>();
    light.intensity = 2.0f;
    auto& flicker = lamp.addComponent<Vexlo::LightFlicker>();
    flicker._flickerSpeed = 3.0f;
    // Both start outside the possible range, so the first sample replaces them.
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 600; ++i) {
        step(1);
        lo = std::min(lo, light.intensity);
        hi = std::max(hi, light.intensity);
    }
    EXPECT_FLOAT_EQ(flicker._initialIntensity, 2.0f);
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_GT(hi - lo, 0.3f);  // it does flicker
}

TEST_F(TasksTest, LightFlicker2WandersAroundItsStart) {
    SceneObject& lamp = makeObject("Lamp");
    lamp.transform().setPosition({1, 2, 3});
    auto& light = lamp.addComponent<Light>();
    light.intensity = 5.0f;
    light.range = 8.0f;
    auto& flicker = lamp.addComponent<LightFlicker2>();
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        step(1);
        // Measured from the recorded start position, so the lamp may wander but never drift
        // further than its set amount. The small margin allows for float rounding.
        const Vector3 offset = lamp.transform().position() - flicker.startPos;
        EXPECT_LE(math::magnitude(offset), flicker.amountPos + 1e-4f);
        // The same wandering value drives both: x moves the intensity and y the range. For
        // example, a y of 0.5 gives a range of 8.3.
        EXPECT_NEAR(light.intensity, 5.0f + 3.0f * flicker.currentValue.x, 1e-4f);
        EXPECT_NEAR(light.range, 8.0f + 0.6f * flicker.currentValue.y, 1e-4f);
        moved = moved || math::magnitude(offset) > 0.01f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(flicker.startPos, Vector3(1, 2, 3));
    EXPECT_GE(flicker.randomSpeed, 10.0f);
    EXPECT_LE(flicker.randomSpeed, 40.0f);
}

TEST_F(TasksTest, TargetPointReportsItsWorldPosition) {
    SceneObject& parent = makeObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    SceneObject& point = makeObject("Point", &parent.transform());
    point.transform().setLocalPosition({0, 1, 0});
    auto& target = point.addComponent<Vexlo::TargetPoint>();
    EXPECT_EQ(target.worldPosition(), Vector3(10, 1, 0));
    EXPECT_FLOAT_EQ(target._gizmoRadius, 1.0f);
    EXPECT_EQ(target._gizmoColor, Color(1, 0, 1, 1));
}
