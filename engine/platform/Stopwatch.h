#pragma once
// A monotonic stopwatch: milliseconds and ticks (nanoseconds) since start, never affected by
// wall-clock changes or the game's time scale. Tests replace the clock it reads.

#include <cstdint>
#include <functional>

namespace engine {

class Stopwatch {
public:
    static constexpr int64_t kTicksPerSecond = 1'000'000'000;

    /// A stopwatch that is already running.
    static Stopwatch startNew() {
        Stopwatch watch;
        watch.start();
        return watch;
    }
    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return _running; }
    [[nodiscard]] int64_t elapsedTicks() const;
    /// Whole milliseconds.
    [[nodiscard]] int64_t elapsedMilliseconds() const { return elapsedTicks() / 1'000'000; }

    /// The clock every stopwatch reads, in ticks; null restores the monotonic clock.
    static void setClockForTesting(std::function<int64_t()> ticks);
    [[nodiscard]] static int64_t nowTicks();

private:
    int64_t _startedAt = 0;
    int64_t _elapsedBefore = 0;
    bool _running = false;
};

}  // namespace engine
