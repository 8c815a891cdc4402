#pragma once
// Many autoplay matches per level, each with its own seed, run in parallel child processes (the
// engine is one per process), summed up in a table per level.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/MatchResult.h"

namespace arena {

struct SimulationPlan {
    int matchesPerLevel = 1;
    int firstLevel = 1;
    int levels = 1;
    uint64_t firstSeed = 1;  ///< match i of a level uses seed firstSeed + i
    int jobs = 4;            ///< child processes at once
    bool idle = false;       ///< the pilot never moves (taps only to start and on result buttons)
    /// Hears the count of finished matches (of `total`) each time a match ends, and once at 0.
    std::function<void(int done, int total)> onProgress;
};

/// One level's matches summed up.
struct LevelSummary {
    int level = 0;
    int matches = 0;
    int wins = 0;
    int unfinished = 0;
    double medianSeconds = 0.0;
    double lowQuartileSeconds = 0.0, highQuartileSeconds = 0.0;
    double minSeconds = 0.0, maxSeconds = 0.0;
    double medianBotsLeft = 0.0;
};

/// Sums up the results of one level's matches (all of the same level).
LevelSummary summarize(int level, const std::vector<autoplay::MatchResult>& results);
/// The table: a header line and one line per summary.
std::string formatTable(const std::vector<LevelSummary>& summaries);

/// The progress line shown while matches run: "matches 3/20, 0:12 elapsed, about 1:08 left"
/// (no estimate before the first match has ended).
std::string formatProgress(int done, int total, double elapsedSeconds);

/// Runs the matches; each child plays one level in its own temporary data folder. Results come
/// back in the plan's order (level by level, seed by seed). A child that dies counts as an
/// unfinished match; `failures` gets a line for each.
std::vector<LevelSummary> runSimulation(const SimulationPlan& plan, std::vector<std::string>& failures);

}  // namespace arena
