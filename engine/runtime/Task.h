#pragma once
// Per-frame tasks: C++20 coroutines that the engine resumes at fixed points of the frame.
//
//   engine::Task blink(float every) {
//       for (;;) { toggle(); co_await engine::seconds(every); }
//   }
//   engine::startTask(*this, blink(0.5f));
//
// A task starts at once and runs until its first co_await. It belongs to a component: all of
// the component's tasks stop when the component is disabled or destroyed (or its object
// deactivated), so a task may capture `this` safely. Inside a task:
//   co_await nextFrame()          resumes after `update` of the next frame
//   co_await endOfFrame()         resumes at the end of this frame, after rendering
//   co_await seconds(t)           scaled time (Time::time) has advanced by t
//   co_await realtimeSeconds(t)   real time has advanced by t
//   co_await until(predicate)     the predicate holds (checked once per frame)
//   co_await otherTask()          runs a nested task to its end
// An exception escaping a task is logged as an error and ends that task only.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

#include "engine/object/Object.h"
#include "engine/scene/World.h"

namespace engine {

class Component;
struct TaskState;

namespace detail {
/// Memory for coroutine frames and task records, kept for reuse: a task started in play takes
/// the memory of one that ended, so a burst of fire or a timer allocates nothing once the game
/// has run a while. Tasks run on the main thread (matches simulated side by side are processes of
/// their own); the pool is the synchronized kind all the same, which costs little, so that a task
/// dropped on another thread cannot corrupt it. It is never destroyed, so that a frame released
/// while the program ends still finds it.
std::pmr::memory_resource& taskMemory();
}  // namespace detail

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
        static void* operator new(std::size_t size) { return detail::taskMemory().allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::taskMemory().deallocate(frame, size);
        }
    };

    /// Awaiting a task runs it as a child of the awaiting task; its exception reaches the parent.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    ChildAwaiter operator co_await() && noexcept { return {_handle}; }
    [[nodiscard]] Handle handle() const { return _handle; }
    [[nodiscard]] bool valid() const { return static_cast<bool>(_handle); }
    void reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

private:
    explicit Task(Handle h) : _handle(h) {}
    Handle _handle;
};

enum class TaskWait { None, NextFrame, EndOfFrame, Seconds, RealtimeSeconds, Until };

/// The record of one started task (a root task and whichever nested task is waiting).
struct TaskState {
    std::shared_ptr<ObjectLiveness> owner;
    Task root;
    std::coroutine_handle<> waiting;
    TaskWait wait = TaskWait::None;
    int waitFrame = 0;
    double wakeTime = 0.0;
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

/// Stops a task; a default handle or one whose task has ended does nothing.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> state) : _state(std::move(state)) {}
    void stop();
    [[nodiscard]] bool isRunning() const;

private:
    std::weak_ptr<TaskState> _state;
};

class TaskScheduler final : public ComponentObserver {
public:
    explicit TaskScheduler(World& world);
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    static TaskScheduler& current();

    TaskHandle start(Component& owner, Task task);
    /// Frame phase 4: tasks waiting for the next frame, a time or a predicate.
    void resumeFrameWaiters();
    /// Frame phase 8: tasks waiting for the end of the frame.
    void resumeEndOfFrame();
    void stop(TaskState& state);
    void stopAll(const Component& owner);
    [[nodiscard]] size_t runningCount() const;

    void onComponentDisabled(Component& component) override { stopAll(component); }
    void onComponentDestroyed(Component& component) override { stopAll(component); }

private:
    void resume(TaskState& state);
    void finishIfDone(TaskState& state);
    void removeEnded();
    template <class Ready>
    void resumeWhere(Ready&& ready);

    World& _world;
    std::vector<std::shared_ptr<TaskState>> _tasks;
    int _passDepth = 0;
};

/// Starts `task` on `owner` (see the top of this file). Refused, with a warning, when the
/// owner's object is inactive.
TaskHandle startTask(Component& owner, Task task);

namespace detail {
struct WaitAwaiter {
    TaskWait kind;
    float duration = 0.0f;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter nextFrame() { return {TaskWait::NextFrame, 0.0f, nullptr}; }
inline detail::WaitAwaiter endOfFrame() { return {TaskWait::EndOfFrame, 0.0f, nullptr}; }
/// Scaled seconds.
inline detail::WaitAwaiter seconds(float t) { return {TaskWait::Seconds, t, nullptr}; }
inline detail::WaitAwaiter realtimeSeconds(float t) { return {TaskWait::RealtimeSeconds, t, nullptr}; }
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
    return {TaskWait::Until, 0.0f, std::move(predicate)};
}

}  // namespace engine
