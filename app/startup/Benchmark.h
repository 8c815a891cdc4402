#pragma once
// Named stopwatches for timing code: start under a name, stop to log and get the milliseconds.

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/Stopwatch.h"

namespace Vexlo {

class Benchmark {
public:
    /// A name that is already running is logged and keeps its running stopwatch.
    static void start(const std::string& name);
    /// Logs the elapsed time and sets `elapsedTime` to the whole milliseconds; 0 (silently) for a
    /// name that is not running.
    static void stop(const std::string& name, int64_t& elapsedTime);
    [[nodiscard]] static bool isRunning(const std::string& name) { return _table().count(name) != 0; }

private:
    static std::map<std::string, engine::Stopwatch>& _table();
};


}  // namespace Vexlo
