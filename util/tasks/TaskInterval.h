#pragma once
// Runs a callback on request, no more often than once per interval of game time.

#include <functional>

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

class TaskInterval {
public:
    /// `interval` in seconds of Time::time().
    TaskInterval(engine::Component* owner, float interval, std::function<void()> task);

    /// Runs the task when at least the interval has passed since it last ran; true when it ran.
    /// The first run needs the clock at interval - 1 (the last run counts as at -1 s).
    bool requestTaskExecution();

private:
    engine::Ref<engine::Component> _owner;
    float _interval;
    std::function<void()> _task;
    float _lastTime = -1.0f;
};
