#pragma once
// The outcome of one finished level and its one-line text.

#include <string>

namespace autoplay {

struct MatchResult {
    int level = 0;           ///< the saved level number the match was played at
    bool completed = false;  ///< false: failed (or unfinished when `finished` is false)
    bool finished = true;    ///< false when the run ended before the level did
    double seconds = 0.0;    ///< game time from GAME_STARTED to the end
    int botsLeft = 0;
    int health = 0;          ///< the player's health at the end

    /// "level 2: completed in 143.27 s, bots left 0, health 64".
    [[nodiscard]] std::string toLine() const;
};

}  // namespace autoplay
