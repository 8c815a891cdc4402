/*
 * Gates a callback by elapsed time; a request that comes too early is dropped, not queued.
 */
#include "util/tasks/TaskInterval.h"

#include "engine/runtime/Time.h"

TaskInterval::TaskInterval(engine::Component* owner, float interval, std::function<void()> task)
    : _owner(owner), _interval(interval), _task(std::move(task)) {}

bool TaskInterval::requestTaskExecution() {
    if (engine::Time::time() - _lastTime < _interval) return false;
    if (_task) _task();
    // Stamped after the callback, so one that throws leaves the old time in place.
    _lastTime = engine::Time::time();
    return true;
}
