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
    /// Mix the run's sound into this WAV file instead of playing it aloud.
    std::string audioOut;
    /// Renders off screen and writes frame N (--frames, 1 by default) to this PNG file.
    std::string screenshotFile;
    bool help = false;
    /// Language and country the game shows its texts in ("de-DE"), instead of the system's.
    std::string lang;
    /// Pretends to run on the device of this model and name (tries the weak-device rules).
    std::string device;
    /// Opens the developer panel once the start scene runs (for pictures of it).
    bool devPanel = false;
    /// With --autoplay: stops the run once this moment has shown for a moment ("banner": the
    /// elimination banner, "popup": a popup), for pictures of it.
    std::string until;

    // Headless play.
    /// Plays by itself through a virtual thumb.
    bool autoplay = false;
    /// Autoplay that never moves: it only taps to start and on the result buttons (alone it
    /// implies --autoplay; with --simulate the matches play so).
    bool idle = false;
    /// Game seconds to run before exiting (like --frames, at 60 frames a second).
    std::optional<int> seconds;
    /// Levels to play in a row before exiting (next on a win, retry on a loss).
    std::optional<int> levels;
    /// The saved level number to start at (replaces the saved one).
    std::optional<int> level;
    /// Writes the run's input to this file.
    std::string recordFile;
    /// Plays this file's input back (with its seed and levels).
    std::string replayFile;
    /// Autoplay matches per level, each with its own seed, summed up in a table.
    std::optional<int> simulate;
    /// Matches run at the same time by --simulate.
    int jobs = 4;
};

struct ParseResult {
    ArenaOptions options;
    /// Empty when the command line was understood.
    std::string error;
};

ParseResult parseArenaOptions(const std::vector<std::string>& args);
std::string arenaUsage();

}  // namespace arena
