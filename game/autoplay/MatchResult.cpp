/*
 * Turns one match outcome into a line of text.
 */
#include "game/autoplay/MatchResult.h"

#include <cstdio>

namespace autoplay {

std::string MatchResult::toLine() const {
    // Tests finished first, so a match cut short is not reported as failed.
    const char* outcome = !finished ? "unfinished after" : completed ? "completed in" : "failed in";
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "level %d: %s %.2f s, bots left %d, health %d", level, outcome, seconds,
                  botsLeft, health);
    return buffer;
}

}  // namespace autoplay
