// Memory of a long headless autoplay run: the live heap and the resident size after each finished
// level. A run that keeps nothing from level to level is flat once its first levels have warmed
// the caches and filled the bounded records; the counters give the numbers at levels 10, 100 and
// the last, and the growth per level fitted over the levels after the warm-up.
//
// VEXLO_BENCH_TRACE=1 also prints every level's numbers on stderr.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "apps/arena/PlaySession.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"

namespace {

/// Bytes handed out by malloc and not yet freed (every allocation of the process, C and C++).
double liveHeapBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// One "Name:   123 kB" line of /proc/self/status in bytes (0 when it is missing).
double statusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) * 1024.0;
    return 0.0;
}

/// Resident pages plus those swapped out: on a busy machine the kernel swaps part of the run out,
/// and the resident size alone would seem to shrink.
double residentBytes() { return statusBytes("VmRSS") + statusBytes("VmSwap"); }

struct Sample {
    double liveHeap = 0.0;
    double resident = 0.0;
};

/// Levels whose numbers are reported, besides the last.
constexpr int kReportedLevels[] = {10, 100};
/// Levels before this one warm up (caches, pools and the bounded records fill) and are not fitted.
constexpr int kFirstFittedLevel = 25;

/// Least-squares slope of `value` over the samples from kFirstFittedLevel on, per level.
double growthPerLevel(const std::vector<Sample>& samples, double Sample::*value) {
    double n = 0.0, sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;
    for (size_t i = kFirstFittedLevel - 1; i < samples.size(); ++i) {
        const double x = static_cast<double>(i + 1), y = samples[i].*value;
        n += 1.0;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    return (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
}

void BM_LongRunMemory(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::DataFolder::setOverride("/tmp/vexlo-bench-long-run");
    const char* trace = std::getenv("VEXLO_BENCH_TRACE");
    const bool tracing = trace && *trace;
    const int levels = static_cast<int>(state.range(0));
    std::vector<Sample> samples;
    for (auto _ : state) {
        samples.clear();
        arena::PlayPlan plan;
        plan.autoplay = true;
        plan.levels = levels;
        plan.startLevel = 1;
        plan.seed = 3;
        arena::runPlay(plan, [&](const autoplay::MatchResult&) {
            samples.push_back({liveHeapBytes(), residentBytes()});
            if (tracing)
                std::fprintf(stderr, "level %zu: live heap %.0f bytes, resident %.0f bytes\n", samples.size(),
                             samples.back().liveHeap, samples.back().resident);
        });
    }
    if (static_cast<int>(samples.size()) < levels) {
        state.SkipWithError("the run ended before its last level");
        return;
    }
    auto report = [&](const std::string& at, const Sample& sample) {
        state.counters["live MB @" + at] = sample.liveHeap / 1e6;
        state.counters["RSS MB @" + at] = sample.resident / 1e6;
    };
    for (int level : kReportedLevels)
        if (level < levels) report(std::to_string(level), samples[static_cast<size_t>(level - 1)]);
    report(std::to_string(levels), samples.back());
    state.counters["live KB/level"] = growthPerLevel(samples, &Sample::liveHeap) / 1e3;
    state.counters["RSS KB/level"] = growthPerLevel(samples, &Sample::resident) / 1e3;
}
BENCHMARK(BM_LongRunMemory)->Arg(250)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
