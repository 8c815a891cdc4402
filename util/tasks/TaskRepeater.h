#pragma once
// Runs a callback by itself, at most once per interval, from a per-frame task on its owner.

#include <functional>

#include "engine/object/Ref.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"

class TaskRepeater {
public:
    /// `interval` in seconds of Time::time(); the first run comes one interval after creation.
    TaskRepeater(engine::Component* owner, float interval, std::function<void()> task);
    /// Stops the per-frame task, which must not outlive the repeater.
    ~TaskRepeater();
    TaskRepeater(const TaskRepeater&) = delete;
    TaskRepeater& operator=(const TaskRepeater&) = delete;

    /// Starts the per-frame task on the owner; nothing when already active.
    void activate();
    /// Stops it; nothing when not active.
    void deactivate();
    [[nodiscard]] bool isActive() const { return _isActive; }

    [[nodiscard]] float Frequency() const { return _interval; }
    void setFrequency(float interval) { _interval = interval; }

    /// How often the task checks whether the interval has passed, seconds.
    float updateFrequency = 0.2f;

private:
    engine::Task updateTask();

    engine::Ref<engine::Component> _owner;
    float _currentTime;
    float _interval;
    std::function<void()> _task;
    bool _isBusy = false;
    bool _isActive = false;
    engine::TaskHandle _updateTask;
};
