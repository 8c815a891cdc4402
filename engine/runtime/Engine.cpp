/*
 * Drives the game one frame at a time, as the single live instance. run() feeds runFrame() from
 * the real clock and step() from a given delta, so both take the same path: input, fixed steps,
 * start, update, frame waiters, animation, late update, render, then end-of-frame tasks and
 * clean-up. Hooks and systems share the Time and Application state, which the constructor resets;
 * runFrame() moves the clocks on before it calls any of them.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <thread>

#include "engine/base/Errors.h"
#include "engine/object/ObjectLifetime.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;

/// Whether a started component on a pass list runs its hook now: isActiveAndEnabled without the
/// liveness test, as a destroyed component has left every list (one memory read less for each of
/// the thousands a pass visits).
bool runsNow(const Component& c) { return c.hasStarted() && c.enabled() && c.sceneObject().activeInHierarchy(); }
}

Engine::Engine() : _tasks(_world), _startTime(std::chrono::steady_clock::now()) {
    // Thrown before g_engine is set; as ~Engine does not run for a failed construction, the engine
    // already running keeps its place.
    if (g_engine) throw EngineError("Only one engine may run at a time.");
    g_engine = this;
    Time::state() = Time::State{};
    const int previousRun = Application::state().runId;
    Application::state() = Application::State{};
    Application::state().runId = previousRun + 1;
    ObjectLifetime::clear();
    ObjectLifetime::setClock([] { return Time::timeAsDouble(); });
}

Engine::~Engine() {
    // Scenes go first so that destroy hooks still see a working engine.
    _world.destroyEverything();
    while (!_services.empty()) _services.pop_back();
    ObjectLifetime::clear();
    ObjectLifetime::setClock(nullptr);
    g_engine = nullptr;
}

Engine& Engine::current() {
    if (!g_engine) throw EngineError("No engine is running.");
    return *g_engine;
}

Engine* Engine::currentOrNull() { return g_engine; }

int Engine::addSystem(FramePhase phase, std::function<void()> system, int order) {
    const int id = _nextSystemId++;
    System entry{id, phase, order, std::move(system)};
    // Sorted by phase, then order; upper_bound puts a newcomer after its equals, so systems of
    // equal order run in the order they were added.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), entry, [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _systems.insert(at, std::move(entry));
    return id;
}

void Engine::removeSystem(int id) {
    std::erase_if(_systems, [&](const System& s) { return s.id == id; });
}

void Engine::runSystems(FramePhase phase) {
    // Systems may add or remove systems: run the ones present when the phase began, found by id
    // because adding one may move the others.
    _dueSystems.clear();
    for (auto& s : _systems)
        if (s.phase == phase) _dueSystems.push_back(s.id);
    for (size_t i = 0; i < _dueSystems.size(); ++i) {
        const int id = _dueSystems[i];
        auto it = std::find_if(_systems.begin(), _systems.end(), [&](const System& s) { return s.id == id; });
        if (it == _systems.end()) continue;
        // One system that throws a standard exception does not keep the rest of the phase from
        // running.
        try {
            it->run();
        } catch (const std::exception& e) {
            Log::error(std::string("[Engine] Exception in a frame system: ") + e.what());
        }
    }
}

template <class F>
void Engine::forEachOn(ComponentListId list, F&& visit) {
    // Components created during the pass are not visited: they have not started yet.
    const ComponentList& components = _world.components(list);
    const size_t count = components.slotCount();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components.slot(i)) visit(*c);
}

template <class F>
void Engine::forEachComponent(F&& visit) {
    forEachOn(ComponentListId::Registry, std::forward<F>(visit));
}

void Engine::runFixedSteps() {
    auto& time = Time::state();
    // Time left over carries into the next frame: with a step of 0.02, a delta of 0.05 runs two
    // steps and leaves 0.01. The delta is already scaled, so a time scale of 0 runs none.
    _fixedAccumulator += time.deltaTime;
    const double step = time.fixedDeltaTime;
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        time.fixedTime += step;
        time.inFixedStep = true;
        forEachOn(ComponentListId::FixedUpdate, [](Component& c) {
            if (runsNow(c)) Lifecycle::invoke(c, "fixedUpdate", [&] { c.fixedUpdate(); });
        });
        runSystems(FramePhase::PhysicsStep);
        runSystems(FramePhase::PhysicsContacts);
        time.inFixedStep = false;
    }
}

void Engine::runFrame(float unscaledDeltaTime, double realtime) {
    auto& time = Time::state();
    const float dt = std::max(0.0f, unscaledDeltaTime);
    time.frameCount += 1;
    time.unscaledDeltaTime = dt;
    // The game clock's step is capped, whatever the time scale: a long frame (a stall, or a
    // large scale) never moves the game by more than maximumDeltaTime.
    time.deltaTime = std::min(dt * time.timeScale, time.maximumDeltaTime);
    time.unscaledTime += dt;
    time.time += time.deltaTime;
    time.realtime = realtime;

    runSystems(FramePhase::Input);
    runFixedSteps();

    // Components not ready to start stay on the list for a later frame. Leaving the list and being
    // marked both come before start(), so it is not run twice. As fixed steps came earlier, the
    // first fixedUpdate falls in a later frame.
    forEachOn(ComponentListId::PendingStart, [this](Component& c) {
        if (c.isActiveAndEnabled() && c.isEnabledNow()) {
            _world.components(ComponentListId::PendingStart).remove(c);
            Lifecycle::markStarted(c);
            Lifecycle::invoke(c, "start", [&] { c.start(); });
        }
    });
    forEachOn(ComponentListId::Update, [](Component& c) {
        if (runsNow(c)) Lifecycle::invoke(c, "update", [&] { c.update(); });
    });

    _tasks.resumeFrameWaiters();
    runSystems(FramePhase::Animate);

    forEachOn(ComponentListId::LateUpdate, [](Component& c) {
        if (runsNow(c)) Lifecycle::invoke(c, "lateUpdate", [&] { c.lateUpdate(); });
    });

    runSystems(FramePhase::Render);

    _tasks.resumeEndOfFrame();
    // Only now is no pass walking the lists, so destroyed objects can be freed and the component
    // lists compacted without moving slots under a loop.
    ObjectLifetime::applyPending();
    _world.freeBuried();
    _world.compactComponents();
}

void Engine::step(float unscaledDeltaTime) {
    // Advances by the given delta, not the wall clock, so a run driven by step() does not depend
    // on how long its frames take.
    const double realtime = Time::state().realtime + std::max(0.0f, unscaledDeltaTime);
    runFrame(unscaledDeltaTime, realtime);
}

void Engine::run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        const auto now = Clock::now();
        const float dt = frame == 0 ? 0.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        runFrame(dt, std::chrono::duration<double>(now - _startTime).count());
        if (Application::state().quitRequested) break;
        const int fps = Application::targetFrameRate();
        // Counted from the frame's start, so work is part of the interval: at 60 fps, 5 ms of work
        // leave about 11.7 ms to sleep, and a frame that overran does not wait.
        if (fps > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / fps));
    }
    // A request ends the loop above after a full frame; the quit hooks run here, unless quit() was
    // already called directly. Running out of maxFrames alone does not quit.
    if (Application::state().quitRequested && !Application::isQuitting()) quit();
}

void Engine::notifyPause(bool paused) {
    Application::state().paused = paused;
    // Whether a component is enabled is not asked, so disabled ones on active objects hear of it
    // too.
    forEachComponent([&](Component& c) {
        if (c.sceneObject().activeInHierarchy() && c.hasAwoken())
            Lifecycle::invoke(c, "onApplicationPause", [&] { c.onApplicationPause(paused); });
    });
}

void Engine::notifyFocus(bool focused) {
    Application::state().focused = focused;
    forEachComponent([&](Component& c) {
        if (c.sceneObject().activeInHierarchy() && c.hasAwoken())
            Lifecycle::invoke(c, "onApplicationFocus", [&] { c.onApplicationFocus(focused); });
    });
}

void Engine::quit() {
    if (Application::state().quitting) return;
    // Set before the hooks run, so they see isQuitting() as true; the test above keeps a second
    // call from running them again.
    Application::state().quitting = true;
    Application::state().quitRequested = true;
    forEachComponent([](Component& c) {
        if (c.hasAwoken()) Lifecycle::invoke(c, "onApplicationQuit", [&] { c.onApplicationQuit(); });
    });
}

}  // namespace engine
