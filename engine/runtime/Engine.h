#pragma once
// The main loop. One Engine exists at a time; it owns the world (scenes and objects), the task
// scheduler and the frame systems that other engine modules register (physics, tweens, UI...).
//
// One frame, in this order:
//   1. Input systems (input is polled, pointer events reach the UI)
//   2. fixed steps of Time::fixedDeltaTime: fixedUpdate, PhysicsStep systems, PhysicsContacts systems
//   3. start for components that have not started, then update
//   4. tasks waiting for the next frame, a time or a predicate resume
//   5. Animate systems (tweens and delayed calls, animation controllers, navigation agents)
//   6. lateUpdate
//   7. Render systems
//   8. tasks waiting for the end of the frame resume; then pending destructions apply

#include <chrono>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/runtime/Task.h"
#include "engine/scene/World.h"

namespace engine {

enum class FramePhase { Input, PhysicsStep, PhysicsContacts, Animate, Render };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    [[nodiscard]] World& world() { return _world; }
    [[nodiscard]] TaskScheduler& tasks() { return _tasks; }

    /// Runs exactly one frame of `unscaledDeltaTime` seconds (the manual clock).
    void step(float unscaledDeltaTime);
    /// Runs frames on the real clock, honouring Application::targetFrameRate, until the
    /// application quits or `maxFrames` (when not negative) have run.
    void run(int maxFrames = -1);

    /// Registers a per-frame system; lower `order` runs first within a phase. Returns an id for
    /// removeSystem.
    int addSystem(FramePhase phase, std::function<void()> system, int order = 0);
    void removeSystem(int id);

    /// Per-engine state of an engine module (the physics world, the navigation crowd...): made
    /// on first use, owned by the engine and destroyed with it, after its scenes, newest first.
    template <class T>
    T& service() {
        for (auto& [type, instance] : _services)
            if (type == std::type_index(typeid(T))) return *static_cast<T*>(instance.get());
        auto instance = std::make_shared<T>();
        T& ref = *instance;
        _services.emplace_back(std::type_index(typeid(T)), std::move(instance));
        return ref;
    }
    /// The service when it has been made, else null.
    template <class T>
    T* findService() {
        for (auto& [type, instance] : _services)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(instance.get());
        return nullptr;
    }

    /// Application notifications, delivered to every component of an active object.
    void notifyPause(bool paused);
    void notifyFocus(bool focused);
    /// Sets the quitting flag, then calls onApplicationQuit on every component that has woken.
    void quit();

private:
    struct System {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> run;
    };
    void runFrame(float unscaledDeltaTime, double realtime);
    void runSystems(FramePhase phase);
    void runFixedSteps();
    /// Visits the components on one of the world's lists (see ComponentList) in creation order.
    template <class F>
    void forEachOn(ComponentListId list, F&& visit);
    /// Visits every live component in creation order.
    template <class F>
    void forEachComponent(F&& visit);

    World _world;
    TaskScheduler _tasks;
    std::vector<System> _systems;
    std::vector<int> _dueSystems;  // reused by runSystems, so a frame allocates nothing for it
    int _nextSystemId = 1;
    double _fixedAccumulator = 0.0;
    std::chrono::steady_clock::time_point _startTime;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _services;
};

}  // namespace engine
