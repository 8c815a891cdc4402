#pragma once
// The wall clock the game reads (play time, schedules). Tests set a fixed time.

#include <chrono>
#include <optional>

namespace engine {

class LocalClock {
public:
    /// Now, as a system-clock time point (UTC; convert to local time for display).
    [[nodiscard]] static std::chrono::system_clock::time_point now();
    /// A fixed time that `now` answers until cleared.
    static void setOverride(std::optional<std::chrono::system_clock::time_point> time);
    /// Whole seconds since 1970-01-01 00:00 UTC.
    [[nodiscard]] static int64_t unixSeconds();
};

}  // namespace engine
