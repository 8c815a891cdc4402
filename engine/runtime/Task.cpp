/*
 * Runs coroutines on behalf of components. Starting a task runs it to its first wait, where the
 * awaiter writes into the task's TaskState which coroutine is suspended and what it waits for; the
 * resume passes then scan the list in start order and continue those whose condition holds. Nested
 * tasks share the root's record and hand control to and from their parent directly, so only the
 * root's end marks the record finished. A stopped task's frame is destroyed only once it is
 * suspended, and ended records leave the list only when no pass is walking it.
 */
#include "engine/runtime/Task.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// AddressSanitizer builds allocate every frame anew, so that a frame used after its task ended
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_TASK_MEMORY_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_TASK_MEMORY_UNPOOLED 1
#endif
#endif

std::pmr::memory_resource& detail::taskMemory() {
#ifdef ENGINE_TASK_MEMORY_UNPOOLED
    return *std::pmr::new_delete_resource();
#else
    static auto* pool = new std::pmr::synchronized_pool_resource();
    return *pool;
#endif
}

namespace {
TaskScheduler* g_scheduler = nullptr;

void logTaskException(const TaskState& state, const std::exception_ptr& exception) {
    std::string owner = state.owner && state.owner->object ? state.owner->object->toString() : "a destroyed object";
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Log::error("[Task] Exception in a task of " + owner + ": " + e.what());
    } catch (...) {
        Log::error("[Task] Exception in a task of " + owner + ": unknown exception");
    }
}
}  // namespace

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested task hands control straight back to its parent within the same resume call. It
    // leaves `finished` alone, since the record belongs to the root, which has no continuation.
    if (p.continuation) return p.continuation;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::ChildAwaiter::await_suspend(Handle parent) noexcept {
    // The child needs the root's record before it runs, because a wait inside it is stored there.
    // Returning the child starts it at once from its initial suspension.
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}

void Task::ChildAwaiter::await_resume() const {
    // Rethrowing here lets the parent catch a child's exception. If it doesn't, the exception is
    // stored in the parent's own promise and climbs level by level to the root, where finishIfDone
    // logs it.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void detail::WaitAwaiter::await_suspend(Task::Handle h) {
    TaskState* state = h.promise().state;
    if (!state) throw EngineError("A task was awaited outside the task scheduler.");
    // This is the innermost suspended coroutine, not the root, so a later resume continues
    // directly inside the nested task.
    state->waiting = h;
    state->wait = kind;
    state->waitFrame = Time::frameCount();
    state->predicate = std::move(predicate);
    // The wake time is absolute: seconds(0.5) awaited at time 2.0 stores 2.5.
    if (kind == TaskWait::Seconds) state->wakeTime = Time::timeAsDouble() + duration;
    if (kind == TaskWait::RealtimeSeconds) state->wakeTime = Time::realtimeAsDouble() + duration;
}

void TaskHandle::stop() {
    if (auto state = _state.lock(); state && g_scheduler) g_scheduler->stop(*state);
}

bool TaskHandle::isRunning() const {
    auto state = _state.lock();
    return state && !state->finished && !state->stopped;
}

TaskScheduler::TaskScheduler(World& world) : _world(world) {
    _world.addObserver(this);
    g_scheduler = this;
}

TaskScheduler::~TaskScheduler() {
    _world.removeObserver(this);
    // Frames are destroyed while the records and g_scheduler still exist, because destroying one
    // runs the destructors of the task's locals.
    for (auto& t : _tasks) t->root.reset();
    _tasks.clear();
    if (g_scheduler == this) g_scheduler = nullptr;
}

TaskScheduler& TaskScheduler::current() {
    if (!g_scheduler) throw EngineError("No task scheduler exists.");
    return *g_scheduler;
}

TaskHandle TaskScheduler::start(Component& owner, Task task) {
    if (!task.valid()) return {};
    if (!owner.isAlive() || !owner.sceneObject().activeInHierarchy()) {
        Log::warning("[Task] Task couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return {};
    }
    auto state = std::allocate_shared<TaskState>(std::pmr::polymorphic_allocator<TaskState>(&detail::taskMemory()));
    state->owner = owner.liveness();
    state->root = std::move(task);
    // The promise keeps a raw pointer, which stays valid because the record owns the root frame
    // and so outlives it.
    state->root.handle().promise().state = state.get();
    state->waiting = state->root.handle();
    // The record is listed before the first run, so that stopAll finds it if the task disables its
    // own owner before reaching a wait.
    _tasks.push_back(state);
    resume(*state);
    TaskHandle handle{state};
    if (_passDepth == 0) removeEnded();
    return handle;
}

void TaskScheduler::resume(TaskState& state) {
    // The wait is cleared before resuming because the coroutine may record its next one before
    // resume() returns; clearing afterwards would lose it.
    const std::coroutine_handle<> next = std::exchange(state.waiting, {});
    state.wait = TaskWait::None;
    state.predicate = nullptr;
    // While this is set, stop() only marks the task, since destroying a coroutine that is
    // executing is undefined behaviour.
    state.running = true;
    next.resume();
    state.running = false;
    finishIfDone(state);
}

void TaskScheduler::finishIfDone(TaskState& state) {
    if (state.finished) {
        // The exception lives in the promise, so it is logged before the frame is destroyed.
        // Checking `finished` first means a task that stopped itself and then threw is still
        // reported.
        if (auto& e = state.root.handle().promise().exception) logTaskException(state, e);
        state.root.reset();
    } else if (state.stopped) {
        state.root.reset();
    }
}

void TaskScheduler::stop(TaskState& state) {
    if (state.stopped || state.finished) return;
    state.stopped = true;
    // A task that stops itself is freed once it has suspended (see resume).
    if (!state.running) state.root.reset();
}

void TaskScheduler::stopAll(const Component& owner) {
    // Tasks are matched by the address of the liveness record. Each TaskState shares ownership of
    // that record, so the address cannot be reused by another object while the task is listed.
    const ObjectLiveness* liveness = owner.liveness().get();
    for (size_t i = 0; i < _tasks.size(); ++i)
        if (_tasks[i]->owner.get() == liveness) stop(*_tasks[i]);
}

template <class Ready>
void TaskScheduler::resumeWhere(Ready&& ready) {
    // Tasks started during this pass ran already; they wait for a later one. Ended tasks are
    // removed only by the outermost pass, so indices stay valid while tasks start others.
    ++_passDepth;
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the record alive and in place even if the resumed task starts others and
        // the vector reallocates.
        std::shared_ptr<TaskState> state = _tasks[i];
        if (state->finished || state->stopped || !state->waiting) continue;
        if (!state->owner->object) {
            stop(*state);
            continue;
        }
        bool isReady = false;
        try {
            // `ready` may call a user predicate. If that throws, the error is logged and only this
            // task ends; the pass goes on.
            isReady = ready(*state);
        } catch (...) {
            logTaskException(*state, std::current_exception());
            stop(*state);
            continue;
        }
        if (isReady) resume(*state);
    }
    if (--_passDepth == 0) removeEnded();
}

void TaskScheduler::resumeFrameWaiters() {
    const int frame = Time::frameCount();
    // A small tolerance keeps sums of frame times (0.1 + 0.1 + ...) from missing their frame.
    constexpr double kTolerance = 1e-6;
    const double time = Time::timeAsDouble() + kTolerance;
    const double realtime = Time::realtimeAsDouble() + kTolerance;
    resumeWhere([&](TaskState& s) {
        // A wait begun in frame 7 is first considered in frame 8, even for seconds(0) or a
        // predicate that already holds, so a looping task advances at most once per frame here.
        if (s.waitFrame >= frame) return false;
        switch (s.wait) {
            case TaskWait::NextFrame: return true;
            case TaskWait::Seconds: return time >= s.wakeTime;
            case TaskWait::RealtimeSeconds: return realtime >= s.wakeTime;
            // An empty predicate counts as satisfied, because calling an empty std::function would
            // throw.
            case TaskWait::Until: return !s.predicate || s.predicate();
            default: return false;
        }
    });
}

void TaskScheduler::resumeEndOfFrame() {
    // There is no frame check, so a wait begun during update ends in the same frame. A task that
    // awaits endOfFrame again is not revisited, as the pass visits each index once.
    resumeWhere([](TaskState& s) { return s.wait == TaskWait::EndOfFrame; });
}

void TaskScheduler::removeEnded() {
    // A record still marked running is in use by a resume() further up the call stack, so it stays
    // until a later sweep.
    std::erase_if(_tasks, [](const std::shared_ptr<TaskState>& s) { return (s->finished || s->stopped) && !s->running; });
}

size_t TaskScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](auto& s) { return !s->finished && !s->stopped; }));
}

TaskHandle startTask(Component& owner, Task task) { return TaskScheduler::current().start(owner, std::move(task)); }

}  // namespace engine
