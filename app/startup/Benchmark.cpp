/*
 * Keeps one running stopwatch per name in a shared table: starting adds an entry, stopping reports
 * it and removes it, which frees the name for reuse.
 */
#include "app/startup/Benchmark.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace Vexlo {

std::map<std::string, engine::Stopwatch>& Benchmark::_table() {
    // Built on first use, so code running during static initialization can already time things.
    static std::map<std::string, engine::Stopwatch> table;
    return table;
}

void Benchmark::start(const std::string& name) {
    engine::Stopwatch watch = engine::Stopwatch::startNew();
    if (_table().count(name)) {
        engine::Log::info("[Benchmark::start] Performance watcher with name " + name + " already exist.");
        return;
    }
    _table().emplace(name, watch);
}

void Benchmark::stop(const std::string& name, int64_t& elapsedTime) {
    elapsedTime = 0;
    auto it = _table().find(name);
    if (it == _table().end()) return;
    engine::Stopwatch& watch = it->second;
    watch.stop();
    const int64_t milliseconds = watch.elapsedMilliseconds();
    char seconds[32];
    // For example, 1534 ms is logged as "1.53s 1534ms".
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(milliseconds) / 1000.0);
    engine::Log::info("[Benchmark::" + name + "] Elapsed Time: " + seconds + "s " + std::to_string(milliseconds) +
                      "ms tick: " + std::to_string(watch.elapsedTicks()));
    elapsedTime = milliseconds;
    // Erased last, because `watch` refers into this entry.
    _table().erase(it);
}

}  // namespace Vexlo
