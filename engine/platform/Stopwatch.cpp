/*
 * Adds up the time between start and stop calls, so a stopped watch that is started again carries
 * on from its earlier total.
 */
#include "engine/platform/Stopwatch.h"

#include <chrono>

namespace engine {

namespace {
std::function<int64_t()>& testClock() {
    static std::function<int64_t()> clock;
    return clock;
}
}  // namespace

void Stopwatch::setClockForTesting(std::function<int64_t()> ticks) { testClock() = std::move(ticks); }

int64_t Stopwatch::nowTicks() {
    if (testClock()) return testClock()();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Stopwatch::start() {
    // A second start must not move _startedAt, or the time already run would be lost.
    if (_running) return;
    _startedAt = nowTicks();
    _running = true;
}

void Stopwatch::stop() {
    if (!_running) return;
    _elapsedBefore += nowTicks() - _startedAt;
    _running = false;
}

int64_t Stopwatch::elapsedTicks() const { return _elapsedBefore + (_running ? nowTicks() - _startedAt : 0); }

}  // namespace engine
