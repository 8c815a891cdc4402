/*
 * Drives a callback from a coroutine that wakes every `updateFrequency` seconds and compares the
 * clock with the end of the last run. Activation starts that coroutine on the owner and
 * deactivation stops it, but neither resets the clock, so time spent inactive counts towards the
 * interval.
 */
#include "util/tasks/TaskRepeater.h"

#include "engine/runtime/Time.h"

TaskRepeater::TaskRepeater(engine::Component* owner, float interval, std::function<void()> task)
    : _owner(owner), _currentTime(engine::Time::time()), _interval(interval), _task(std::move(task)) {
    deactivate();
}

TaskRepeater::~TaskRepeater() { deactivate(); }

void TaskRepeater::activate() {
    if (_isActive || !_owner) return;
    _isActive = true;
    _updateTask = engine::startTask(*_owner, updateTask());
}

void TaskRepeater::deactivate() {
    if (!_isActive) return;
    _isActive = false;
    _updateTask.stop();
    _updateTask = {};
}

// Runs land on a check, not exactly on the interval: with 0.5 s and checks every 0.2 s, they come
// about 0.6 s apart.
engine::Task TaskRepeater::updateTask() {
    for (;;) {
        // The busy flag keeps a task that reaches back into the repeater from running twice.
        if (!_isBusy && engine::Time::time() - _currentTime >= _interval) {
            _isBusy = true;
            if (_task) _task();
            _isBusy = false;
            _currentTime = engine::Time::time();
        }
        co_await engine::seconds(updateFrequency);
    }
}
