/*
 * Answers a fixed time when one is set and the system clock otherwise; unixSeconds reads through
 * now, so it obeys the fixed time too.
 */
#include "engine/platform/LocalClock.h"

namespace engine {

namespace {
std::optional<std::chrono::system_clock::time_point>& override() {
    static std::optional<std::chrono::system_clock::time_point> value;
    return value;
}
}  // namespace

std::chrono::system_clock::time_point LocalClock::now() { return override() ? *override() : std::chrono::system_clock::now(); }

void LocalClock::setOverride(std::optional<std::chrono::system_clock::time_point> time) { override() = time; }

int64_t LocalClock::unixSeconds() {
    // The cast cuts off the fraction: 1.9 seconds gives 1.
    return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
}

}  // namespace engine
