/*
 * Checks in which frame each kind of wait lets a coroutine task go on, and what ends a task early.
 * Worker's coroutines write into its journal and stamp each entry with the frame count, so a test
 * starts one with startTask, drives the engine with step and compares the journal. The TaskHandle
 * from startTask tells whether the task still runs and can stop it. A task needs an active owner
 * and is tied to it: deactivating, disabling or destroying the owner ends the task.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using Strings = std::vector<std::string>;

struct Worker : Component {
    Strings journal;
    void note(const std::string& what) { journal.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Task frames() {
        note("begin");
        co_await nextFrame();
        note("next");
        co_await endOfFrame();
        note("end");
        co_await seconds(0.5f);
        note("half second");
        co_await realtimeSeconds(0.1f);
        note("realtime");
    }
    Task child(int n) {
        // Each pass costs one frame, so n = 2 started in frame 0 finishes in frame 2; with n = 0
        // the task would end without waiting.
        for (int i = 0; i < n; ++i) co_await nextFrame();
        note("child done");
    }
    Task parent() {
        note("parent");
        co_await child(2);
        note("parent resumed");
    }
    Task failing() {
        co_await nextFrame();
        throw std::runtime_error("task failed");
    }
    Task catching() {
        try {
            // The exception leaves failing() one frame later and surfaces here, at the co_await,
            // so an ordinary try block can handle it.
            co_await failing();
        } catch (const std::exception& e) {
            note(std::string("caught ") + e.what());
        }
    }
    Task forever() {
        for (;;) {
            co_await nextFrame();
            note("tick");
        }
    }
    bool ready = false;
    Task waitReady() {
        co_await until([this] { return ready; });
        note("ready");
    }
    Task disableSelf() {
        co_await nextFrame();
        setEnabled(false);
        note("after disable");  // runs to the next suspension, then the task is freed
        co_await nextFrame();
        note("never");
    }
};

class TaskTest : public testing_support::EngineFixture {
protected:
    Worker& worker() { return makeObject("w").addComponent<Worker>(); }
};

TEST_F(TaskTest, AwaitablesResumeAtTheRightFrames) {
    Worker& w = worker();
    step(1, 0.1f);  // frame 1
    startTask(w, w.frames());
    step(10, 0.1f);
    // Started in frame 1 (outside the frame loop), next frame is 2, its end is still 2, then
    // 0.5 s of scaled time from 0.2 is reached at frame 7, then 0.1 s of real time at frame 8.
    EXPECT_EQ(w.journal, (Strings{"begin@1", "next@2", "end@2", "half second@7", "realtime@8"}));
}

TEST_F(TaskTest, NestedTasksAndPredicates) {
    Worker& w = worker();
    startTask(w, w.parent());
    TaskHandle waiting = startTask(w, w.waitReady());
    step(3);
    // The parent runs at once up to its first wait, hence frame 0. It resumes in the very frame
    // its child finishes, 2, not one later.
    EXPECT_EQ(w.journal, (Strings{"parent@0", "child done@2", "parent resumed@2"}));
    EXPECT_TRUE(waiting.isRunning());
    w.ready = true;
    step();
    EXPECT_EQ(w.journal.back(), "ready@4");
    EXPECT_FALSE(waiting.isRunning());
}

TEST_F(TaskTest, ExceptionsEndOnlyTheirTaskOrReachTheAwaitingParent) {
    Worker& w = worker();
    startTask(w, w.failing());
    startTask(w, w.catching());
    TaskHandle ticking = startTask(w, w.forever());
    step(2);
    EXPECT_TRUE(log().contains(LogLevel::Error, "[Task] Exception in a task of w (Worker): task failed"));
    // Two tasks saw the exception, yet one error is logged: what catching() handles itself does
    // not count as a failure of its task.
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_NE(std::find(w.journal.begin(), w.journal.end(), "caught task failed@1"), w.journal.end());
    EXPECT_TRUE(ticking.isRunning());
}

TEST_F(TaskTest, TasksStopWithTheirComponent) {
    Worker& w = worker();
    TaskHandle ticking = startTask(w, w.forever());
    step(2);
    w.sceneObject().setActive(false);
    EXPECT_FALSE(ticking.isRunning());
    // Reactivating does not revive the stopped task: frames 3 and 4 pass without a tick, so the
    // journal ends at frame 2.
    w.sceneObject().setActive(true);
    step(2);
    EXPECT_EQ(w.journal, (Strings{"tick@1", "tick@2"}));

    startTask(w, w.disableSelf());
    step(3);
    EXPECT_EQ(w.journal.back(), "after disable@5");
    EXPECT_EQ(engine().tasks().runningCount(), 0u);

    w.setEnabled(true);
    TaskHandle again = startTask(w, w.forever());
    Object::destroy(&w.sceneObject());
    step();
    EXPECT_FALSE(again.isRunning());
    again.stop();  // stopping an ended task is harmless
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefused) {
    Worker& w = worker();
    w.sceneObject().setActive(false);
    TaskHandle h = startTask(w, w.forever());
    EXPECT_FALSE(h.isRunning());
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[Task] Task couldn't be started because the game object 'w' is inactive!"));
}

TEST_F(TaskTest, HandleStopsATask) {
    Worker& w = worker();
    TaskHandle h = startTask(w, w.forever());
    step();
    h.stop();
    step(2);
    EXPECT_EQ(w.journal, (Strings{"tick@1"}));
}

}  // namespace
