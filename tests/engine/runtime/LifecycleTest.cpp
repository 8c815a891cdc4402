/*
 * Checks when the engine calls component hooks, runs tasks, destroys objects and advances time.
 * Components write a line to a journal in each hook, the test moves the engine with step(frames,
 * seconds), and the journal is compared with the exact expected order. The fixed step is 0.02 s
 * and left-over time carries into the next frame, so the frame lengths passed to step decide
 * whether fixedUpdate shows up. Journals are often cleared between phases, so each comparison
 * covers only what happened since.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/object/ObjectLifetime.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using Strings = std::vector<std::string>;

/// Writes "name.hook" for every hook into a shared journal.
struct Probe : Component {
    // Null until a test attaches it, and hooks that run before then leave no trace.
    Strings* journal = nullptr;
    std::string label;
    bool throwInUpdate = false;

    void note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        // Thrown after the note, so the journal shows the call even when the update fails.
        if (throwInUpdate) throw std::runtime_error("update failed");
    }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onApplicationFocus(bool f) override { note(f ? "focus" : "blur"); }
    void onApplicationQuit() override { note("quit"); }
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    Probe& probe(const std::string& label, SceneObject& on) {
        // Hooks of the probe itself run inside addComponent; record them too.
        journal.push_back("add " + label);
        // Label and journal are attached only once addComponent has returned. On an active object
        // awake and onEnable have already run by then and go unrecorded; they appear only when a
        // deferred build or an inactive object puts them off.
        auto& p = on.addComponent<Probe>();
        p.label = label;
        p.journal = &journal;
        return p;
    }
    Strings journal;
};

TEST_F(LifecycleTest, FrameOrderFromCreationThroughTheFirstFrames) {
    SceneObject& object = makeObject("o");
    auto& p = object.addComponent<Probe>();  // awake and onEnable run inside addComponent
    p.label = "p";
    p.journal = &journal;
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(p.hasAwoken());
    EXPECT_TRUE(p.isEnabledNow());

    step(1, 0.02f);  // one fixed step, but fixedUpdate waits until start has run
    EXPECT_EQ(journal, (Strings{"p.start", "p.update", "p.lateUpdate"}));
    journal.clear();
    // The same frame length now yields a fixedUpdate, because start ran in the frame before. Fixed
    // steps come ahead of update.
    step(1, 0.02f);
    EXPECT_EQ(journal, (Strings{"p.fixedUpdate", "p.update", "p.lateUpdate"}));
    journal.clear();
    step(1, 0.01f);  // no fixed step this frame
    EXPECT_EQ(journal, (Strings{"p.update", "p.lateUpdate"}));
    journal.clear();
    step(1, 0.05f);  // 0.01 left over + 0.05: three fixed steps
    EXPECT_EQ(journal, (Strings{"p.fixedUpdate", "p.fixedUpdate", "p.fixedUpdate", "p.update", "p.lateUpdate"}));
}

/// Classes with some of the per-frame hooks: one with update only, a subclass that inherits it
/// and adds lateUpdate, and one with none.
struct UpdateOnly : Component {
    Strings* journal = nullptr;
    std::string label;
    // Unlike Probe this does not check the journal, so it must be set before the first frame runs.
    void update() override { journal->push_back(label + ".update"); }
};
struct InheritsUpdate : UpdateOnly {
    void lateUpdate() override { journal->push_back(label + ".lateUpdate"); }
};
struct NoFrameHooks : Component {};

TEST_F(LifecycleTest, EachPassVisitsTheClassesWithItsHookInCreationOrder) {
    // The component type cannot be deduced from the arguments, so callers name it through
    // operator()<T>.
    auto add = [&]<class T>(SceneObject& on, const char* label) -> T& {
        auto& c = on.addComponent<T>();
        c.journal = &journal;
        c.label = label;
        return c;
    };
    SceneObject& first = makeObject("first");
    auto& a = add.operator()<UpdateOnly>(first, "a");
    auto& none = first.addComponent<NoFrameHooks>();
    auto& b = add.operator()<InheritsUpdate>(first, "b");
    SceneObject& later = makeObject("later");
    // Deactivated before its component is added, so "c" does not start in the first frame.
    later.setActive(false);
    auto& c = add.operator()<UpdateOnly>(later, "c");

    step(1, 0.02f);
    // A pass finishes for all components before the next begins: lateUpdate comes after the last
    // update.
    EXPECT_EQ(journal, (Strings{"a.update", "b.update", "b.lateUpdate"}));
    const World& world = World::current();
    auto listed = [&](ComponentListId list, const Component& component) {
        return world.components(list).contains(component);
    };
    // A class without the hook leaves the pass after its first call; one with it stays.
    EXPECT_FALSE(listed(ComponentListId::Update, none));
    // A component begins in the list of each pass, and calling it once shows whether its class has
    // the hook. Here "a" has been through lateUpdate without one and is dropped.
    EXPECT_FALSE(listed(ComponentListId::LateUpdate, a));
    EXPECT_TRUE(listed(ComponentListId::Update, b));
    EXPECT_TRUE(listed(ComponentListId::LateUpdate, b));
    // Nothing is learnt of a component that has not started.
    EXPECT_TRUE(listed(ComponentListId::Update, c));
    EXPECT_TRUE(listed(ComponentListId::LateUpdate, c));
    EXPECT_TRUE(listed(ComponentListId::PendingStart, c));
    EXPECT_FALSE(listed(ComponentListId::PendingStart, a));

    journal.clear();
    later.setActive(true);
    step(2, 0.02f);  // fixed steps now reach everyone started: no class here has fixedUpdate
    // Once active, "c" takes its place by creation order, after "b", although it started a frame
    // later.
    EXPECT_EQ(journal, (Strings{"a.update", "b.update", "c.update", "b.lateUpdate", "a.update", "b.update",
                                "c.update", "b.lateUpdate"}));
    EXPECT_FALSE(listed(ComponentListId::FixedUpdate, a));
    EXPECT_FALSE(listed(ComponentListId::FixedUpdate, c));
    // Its first frame has now shown that it has no lateUpdate, so it leaves the list it was still
    // in while waiting to start.
    EXPECT_FALSE(listed(ComponentListId::LateUpdate, c));

    // A destroyed component leaves every list, and the others keep their order.
    Object::destroyImmediate(&a);
    journal.clear();
    step(1, 0.02f);
    EXPECT_EQ(journal, (Strings{"b.update", "c.update", "b.lateUpdate"}));
}

TEST_F(LifecycleTest, TheRegistryKeepsItsOrderAndItsSlotsThroughCompaction) {
    SceneObject& o = makeObject("o");
    auto& a = o.addComponent<NoFrameHooks>();
    auto& b = o.addComponent<NoFrameHooks>();
    auto& c = o.addComponent<NoFrameHooks>();
    auto& d = o.addComponent<NoFrameHooks>();
    // Collects the occupied slots in order and skips the empty ones that a destroyed component
    // leaves until the frame ends.
    auto live = [] {
        std::vector<const Component*> found;
        const World& world = World::current();
        for (size_t i = 0; i < world.componentSlotCount(); ++i)
            if (const Component* component = world.componentSlot(i)) found.push_back(component);
        return found;
    };
    Object::destroyImmediate(&b);
    step(1, 0.02f);  // the frame's end drops b's slot: c and d move down one
    EXPECT_EQ(live(), (std::vector<const Component*>{&o.transform(), &a, &c, &d}));
    // Each must leave the slot it has now, not the one it had.
    Object::destroyImmediate(&c);
    EXPECT_EQ(live(), (std::vector<const Component*>{&o.transform(), &a, &d}));
    step(1, 0.02f);
    // By now "d" has moved twice, from slot 4 to 3 to 2. Clearing by a remembered old number would
    // leave a dangling entry in slot 2.
    Object::destroyImmediate(&d);
    step(1, 0.02f);
    EXPECT_EQ(live(), (std::vector<const Component*>{&o.transform(), &a}));
}

TEST_F(LifecycleTest, DeferredInstantiationWakesEveryoneBeforeAnyStart) {
    {
        // Holds back the hooks of everything built in this block and runs them when the scope
        // closes, which is why "end of build" precedes the first awake.
        DeferredLifecycle deferred(world());
        SceneObject& a = makeObject("a");
        SceneObject& b = makeObject("b", &a.transform());
        SceneObject& hidden = makeObject("hidden");
        hidden.setActive(false);
        probe("a1", a);
        probe("a2", a);
        probe("b1", b);
        probe("h", hidden);
        journal.push_back("end of build");
    }
    // Each component gets awake and onEnable together before the next one's turn. "h" gets
    // neither, because its object is inactive when the block ends.
    EXPECT_EQ(journal, (Strings{"add a1", "add a2", "add b1", "add h", "end of build", "a1.awake", "a1.onEnable",
                                "a2.awake", "a2.onEnable", "b1.awake", "b1.onEnable"}));
    journal.clear();
    step();
    EXPECT_EQ(journal, (Strings{"a1.start", "a2.start", "b1.start", "a1.update", "a2.update", "b1.update",
                                "a1.lateUpdate", "a2.lateUpdate", "b1.lateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndSetActiveTogglesEnable) {
    SceneObject& parent = makeObject("parent");
    SceneObject& child = makeObject("child", &parent.transform());
    parent.setActive(false);
    // The child's own active flag was never touched; an inactive parent is enough to hold back
    // awake.
    Probe& p = probe("p", child);
    EXPECT_EQ(journal, (Strings{"add p"}));
    step();
    EXPECT_EQ(journal, (Strings{"add p"}));  // no start or update while inactive

    journal.clear();
    parent.setActive(true);
    EXPECT_EQ(journal, (Strings{"p.awake", "p.onEnable"}));
    journal.clear();
    step();
    EXPECT_EQ(journal, (Strings{"p.start", "p.update", "p.lateUpdate"}));

    journal.clear();
    parent.setActive(false);
    parent.setActive(true);
    p.setEnabled(false);
    // This frame adds nothing to the journal, since the component is disabled. Toggling repeats
    // only onEnable and onDisable, while awake and start do not run again.
    step();
    p.setEnabled(true);
    EXPECT_EQ(journal, (Strings{"p.onDisable", "p.onEnable", "p.onDisable", "p.onEnable"}));
}

TEST_F(LifecycleTest, DestructionHappensAtTheEndOfTheFrameAndNullsRefs) {
    SceneObject& parent = makeObject("parent");
    SceneObject& child = makeObject("child", &parent.transform());
    probe("parent", parent);
    probe("child", child);
    Ref<SceneObject> parentRef(&parent);
    Ref<Probe> childProbe(child.getComponent<Probe>());
    // Gets start out of the way first. It leaves 0.01 s over, and with the 0.001 s below that
    // stays short of a fixed step.
    step(1, 0.01f);
    journal.clear();

    Object::destroy(&parent);
    // destroy() only queues the object, so the reference holds until the frame ends and both
    // probes still get their update and lateUpdate.
    EXPECT_TRUE(parentRef);
    step(1, 0.001f);  // no fixed step
    EXPECT_EQ(journal, (Strings{"parent.update", "child.update", "parent.lateUpdate", "child.lateUpdate",
                                "parent.onDisable", "parent.onDestroy", "child.onDisable", "child.onDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(world().activeScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DelayedAndImmediateDestructionOfComponents) {
    SceneObject& o = makeObject("o");
    Ref<Probe> delayed(&probe("delayed", o));
    Ref<Probe> now(&probe("now", o));
    Object::destroy(delayed.get(), 0.1f);
    Object::destroyImmediate(now.get());
    EXPECT_FALSE(now);
    // The transform counts as a component: it and "delayed" make 2, and once "delayed" is gone 1
    // remains.
    EXPECT_EQ(o.componentCount(), 2u);
    step(4, 0.02f);
    // Four frames make 0.08 s, short of the 0.1 s delay; two more bring it to 0.12.
    EXPECT_TRUE(delayed);
    step(2, 0.02f);  // time passes 0.1
    EXPECT_FALSE(delayed);
    EXPECT_EQ(o.componentCount(), 1u);

    Object::destroyImmediate(&o.transform());  // refused: the transform goes with its object
    EXPECT_TRUE(log().containsFragment("Destroying the transform of 'o' is not permitted"));
}

/// Destroys `next` at once when it is destroyed itself.
struct ChainProbe : Probe {
    Object* next = nullptr;
    void onDestroy() override {
        Probe::onDestroy();
        // Queues the next object through destroy() while destruction is already under way, so the
        // queue can grow as it is being worked through.
        if (next) Object::destroy(next);
    }
};

TEST_F(LifecycleTest, DelayedDestructionsComeDueInRequestOrderAndTheRestWait) {
    SceneObject& o = makeObject("o");
    auto add = [&](const std::string& label) -> ChainProbe& {
        auto& p = o.addComponent<ChainProbe>();
        p.label = label;
        p.journal = &journal;
        return p;
    };
    ChainProbe &a = add("a"), &b = add("b"), &c = add("c"), &d = add("d"), &e = add("e");
    d.next = &e;  // one that comes due destroys another: the same frame handles it
    // Requested out of order on purpose. "b" and "d" share a due time, so the order of the
    // requests must settle which goes first.
    Object::destroy(&a, 0.3f);
    Object::destroy(&b, 0.1f);
    Object::destroy(&c, 0.2f);
    Object::destroy(&d, 0.1f);
    journal.clear();
    auto destroyed = [&] {
        Strings out;
        for (const std::string& line : journal)
            if (line.ends_with(".onDestroy")) out.push_back(line);
        return out;
    };
    step(8, 0.02f);  // 0.16 s
    // At 0.16 s "b" and "d" are due, and "e" follows within the same frame because destroying "d"
    // asked for it.
    EXPECT_EQ(destroyed(), (Strings{"b.onDestroy", "d.onDestroy", "e.onDestroy"}));
    step(5, 0.02f);  // 0.26 s
    EXPECT_EQ(destroyed(), (Strings{"b.onDestroy", "d.onDestroy", "e.onDestroy", "c.onDestroy"}));
    // Only "a", due at 0.3 s, is still waiting at 0.26 s.
    EXPECT_EQ(ObjectLifetime::pendingCount(), 1u);
    step(5, 0.02f);
    EXPECT_EQ(destroyed().back(), "a.onDestroy");
    EXPECT_EQ(ObjectLifetime::pendingCount(), 0u);
}

/// Waits `delay` seconds in a task and notes the frame it resumed in.
struct DelayWaiter : Component {
    // Stays -1 while the wait is unfinished, so a task that never resumed cannot match a frame
    // number.
    int resumedFrame = -1;
    Task wait(float delay) {
        co_await seconds(delay);
        resumedFrame = Time::frameCount();
    }
};

TEST_F(LifecycleTest, ADelayedDestructionHappensInTheFrameItsTimeIsReached) {
    struct Case {
        float delay;
        float frameTime;
        int framesUntilGone;
    };
    // Delays round up to whole frames: 0.25 s at 0.1 s a frame takes 3, and a delay of 0 still
    // lasts to the end of the next frame. Summed as doubles, three frames of 0.1f give
    // 0.3000000045, just under 0.3f at 0.3000000119, yet the third frame must count as reaching
    // it.
    const Case cases[] = {{0.3f, 0.1f, 3}, {0.1f, 0.02f, 5}, {0.25f, 0.1f, 3}, {0.0f, 0.1f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " frames of " << c.frameTime);
        SceneObject& o = makeObject("doomed");
        Ref<SceneObject> doomed(&o);
        // Sits on an object of its own, so destroying the doomed one does not take the waiting
        // task with it.
        DelayWaiter& waiter = makeObject("waiter").addComponent<DelayWaiter>();
        startTask(waiter, waiter.wait(c.delay));
        Object::destroy(&o, c.delay);
        const int startFrame = Time::frameCount();
        // Runs to one frame before the expected end, so being destroyed too early fails as well as
        // too late. For a delay of 0 this steps no frames.
        step(c.framesUntilGone - 1, c.frameTime);
        EXPECT_TRUE(doomed);
        step(1, c.frameTime);
        EXPECT_FALSE(doomed);
        if (c.delay > 0) {
            EXPECT_EQ(waiter.resumedFrame, startFrame + c.framesUntilGone);  // same rule as a task wait
        }
    }
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    SceneObject& o = makeObject("o");
    probe("bad", o).throwInUpdate = true;
    probe("good", o);
    step();
    EXPECT_TRUE(log().contains(LogLevel::Error, "[Probe::update] Exception: update failed"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good.update"), journal.end());
    // The failing component keeps its place in the frame: the exception ends only that one update
    // call, and its lateUpdate still runs.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "bad.lateUpdate"), journal.end());
}

TEST_F(LifecycleTest, ApplicationPauseFocusAndQuit) {
    SceneObject& o = makeObject("o");
    probe("p", o);
    journal.clear();
    // The notifications reach the hooks at once, without a frame being stepped and before the
    // probe has started.
    engine().notifyPause(true);
    engine().notifyFocus(false);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Application::isQuitting());
    engine().quit();
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(journal, (Strings{"p.pause", "p.blur", "p.quit"}));
}

TEST_F(LifecycleTest, RealClockRunsFramesUntilQuit) {
    Application::setTargetFrameRate(0);  // as fast as possible
    engine().run(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_GE(Time::realtimeSinceStartup(), 0.0f);

    struct Quitter : Component {
        void update() override { Application::quit(); }
    };
    makeObject("q").addComponent<Quitter>();
    // Three frames have run already, so a count of 4 shows that the quit ended this run after its
    // first frame, well short of 100.
    engine().run(100);  // stops after the frame that asked
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_TRUE(Application::isQuitting());
}

TEST_F(LifecycleTest, TimeAdvancesWithScaleAndClampsLongFrames) {
    step(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    Time::setTimeScale(0.5f);
    step(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Game time adds the scaled deltas, 0.1 + 0.05, while real time adds the full frames, 0.1 +
    // 0.1.
    EXPECT_NEAR(Time::time(), 0.15f, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2f, 1e-6f);
    Time::setTimeScale(1.0f);
    step(1, 5.0f);
    // A frame of 5 s is far over the cap, so game time moves on by the maximum only.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(LifecycleTest, TheCapAppliesToTheScaledDelta) {
    struct Case {
        float scale, frame, scaled;
    };
    // Scaling comes before the cap of 1/3 s: 2 x 0.25 = 0.5 is cut, although the frame itself is
    // under the cap, and 0.5 x 0.5 = 0.25 is kept, although its frame is over it.
    for (const Case c : {Case{2.0f, 0.25f, 1.0f / 3.0f},  // 0.5 s of game time: cut
                         Case{0.5f, 0.5f, 0.25f},         // a long frame slowed under the cap: kept
                         Case{0.5f, 1.0f, 1.0f / 3.0f},   // and one slowed to over the cap: cut
                         Case{4.0f, 0.05f, 0.2f}}) {
        Time::setTimeScale(c.scale);
        // Time keeps running from case to case, so the advance is measured from here.
        const double before = Time::timeAsDouble();
        step(1, c.frame);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.scaled) << c.scale << " x " << c.frame;
        // The unscaled delta is not cut; the 1.0 s frame is reported in full.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frame);
        EXPECT_NEAR(Time::timeAsDouble() - before, c.scaled, 1e-6);
    }
    Time::setTimeScale(1.0f);
}

}  // namespace
