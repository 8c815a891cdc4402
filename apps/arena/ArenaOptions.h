#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct ArenaOptions {
    bool headless = false;
    /// Frames to run before exiting; none runs until the application quits.
    std::optional<int> frames;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string logFile;
    bool help = false;
};

struct ParseResult {
    ArenaOptions options;
    /// Empty when the command line was understood.
    std::string error;
};

ParseResult parseArenaOptions(const std::vector<std::string>& args);
std::string arenaUsage();

}  // namespace arena
