/*
 * Checks how the arena's command line becomes options and how its play results become numbers and
 * text. Argument lists go through the parser, which returns either options or an error message,
 * and the tests read both from the one result. The later tests build plans and match results by
 * hand, so no game runs here: a plan yields a frame limit, a result yields its printed line, and a
 * group of results yields a summary that becomes a table row. Expected messages and table columns
 * are compared as exact text, so a change of wording or padding in the program has to be repeated
 * here.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "apps/arena/ArenaOptions.h"
#include "apps/arena/PlaySession.h"
#include "apps/arena/Simulation.h"
#include "game/autoplay/MatchResult.h"

namespace {

using arena::parseArenaOptions;

TEST(PlayOptionsTest, ReadsThePlayOptions) {
    // Both spellings are mixed on purpose: `--seconds=90` carries its value after the equals sign,
    // while `--levels` takes the next argument. `--autoplay` stands alone and must not swallow the
    // `--seconds=90` that follows it.
    const auto r = parseArenaOptions({"--headless", "--autoplay", "--seconds=90", "--levels", "3", "--level", "2",
                                      "--record", "run.input", "--seed", "7"});
    // An empty error means the parse succeeded. ASSERT ends the test on a failure, so the option
    // checks below are not run against a refused command line.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.seconds, 90);
    EXPECT_EQ(r.options.levels, 3);
    EXPECT_EQ(r.options.level, 2);
    EXPECT_EQ(r.options.recordFile, "run.input");
    // `--levels` is accepted here without `--autoplay` because `--simulate` is present; the table
    // in the next test shows it refused when neither is given.
    const auto s = parseArenaOptions({"--simulate", "20", "--levels=5", "--jobs", "2"});
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.options.simulate, 20);
    EXPECT_EQ(s.options.jobs, 2);
    EXPECT_EQ(parseArenaOptions({"--replay", "run.input"}).options.replayFile, "run.input");
}

// Each row pairs a command line with the full message it must produce. The rows cover values out
// of range, missing or unwanted values, and options that contradict each other.
TEST(PlayOptionsTest, RefusesBadValuesAndCombinations) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The match limit applies to the product of `--simulate` and `--levels`, not to either one
    // alone. 1000 x 1001 = 1,001,000 is just over the limit of 1,000,000, and 1,000,000 x
    // 1,000,000 would overflow a 32-bit int, so a product wrapped to a small number would fail
    // that row.
    const Case cases[] = {
        {{"--simulate", "0"}, "--simulate needs a whole number of at least 1, not '0'"},
        {{"--levels", "0"}, "--levels needs a whole number of at least 1, not '0'"},
        {{"--level=0"}, "--level needs a whole number of at least 1, not '0'"},
        {{"--jobs", "0"}, "--jobs needs a whole number of at least 1, not '0'"},
        {{"--seconds", "1000001"}, "--seconds needs a whole number of at most 1000000, not '1000001'"},
        {{"--replay", ""}, "--replay needs a file"},
        {{"--record="}, "--record needs a file"},
        {{"--autoplay=1"}, "--autoplay takes no value"},
        {{"--replay", "r", "--autoplay"}, "--replay plays recorded input; it cannot be combined with --autoplay"},
        {{"--replay", "r", "--seed", "3"}, "--replay uses the seed in the recording; it cannot be combined with --seed"},
        {{"--replay", "r", "--levels", "2"}, "--replay uses the levels in the recording; drop --level and --levels"},
        {{"--replay", "r", "--record", "w"}, "--replay and --record cannot be combined"},
        {{"--simulate", "3", "--record", "w"},
         "--simulate runs its own matches; it cannot be combined with --record or --replay"},
        {{"--simulate", "3", "--seconds", "9"}, "--simulate plays each match to its end; drop --frames and --seconds"},
        {{"--frames", "3", "--seconds", "9"}, "give --frames or --seconds, not both"},
        {{"--levels", "3"}, "--levels needs --autoplay (or --simulate)"},
        {{"--simulate", "1000000", "--levels", "1000000"},
         "--simulate 1000000 with --levels 1000000 asks for more than 1000000 matches"},
        {{"--simulate=1000", "--levels=1001"}, "--simulate 1000 with --levels 1001 asks for more than 1000000 matches"},
    };
    // The first argument labels a failing row, so a row needs at least one argument.
    for (const Case& c : cases) EXPECT_EQ(parseArenaOptions(c.args).error, c.error) << c.args[0];
}

TEST(PlayOptionsTest, TheFrameLimitGrowsWithTheLevelsAndNeverWraps) {
    struct Case {
        int levels;
        std::optional<int> frameLimit;
        int expected;
    };
    // The cap is in seconds and the limit in frames, at 60 frames a second. The switch between
    // 19884 and 19885 levels matches 108000 frames per level: 19884 x 108000 = 2,147,472,000 still
    // fits below 2,147,483,647, while one level more gives 2,147,580,000. A change to the cap
    // moves this boundary and the rows with it.
    const int perLevel = arena::kSecondsPerLevelCap * 60;
    const int largest = std::numeric_limits<int>::max();
    const Case cases[] = {
        {1, std::nullopt, perLevel},
        {19884, std::nullopt, 19884 * perLevel},
        {19885, std::nullopt, largest},  // 19885 levels' frames no longer fit an int
        {1'000'000, std::nullopt, largest},
        {1'000'000'000, std::nullopt, largest},  // a replay's "property levels"
        {1'000'000, 120, 120},
    };
    for (const Case& c : cases) {
        arena::PlayPlan plan;
        plan.levels = c.levels;
        // A limit set in the plan wins over the one derived from the levels: a million levels with
        // a limit of 120 gives 120, not the largest int.
        plan.frameLimit = c.frameLimit;
        EXPECT_EQ(arena::frameLimitOf(plan), c.expected) << c.levels;
    }
}

TEST(PlayOptionsTest, ResultLinesNameTheOutcome) {
    autoplay::MatchResult r;
    r.level = 2;
    r.completed = true;
    // Two decimals are printed, rounded rather than cut: 143.2651 becomes 143.27.
    r.seconds = 143.2651;
    r.botsLeft = 0;
    r.health = 64;
    EXPECT_EQ(r.toLine(), "level 2: completed in 143.27 s, bots left 0, health 64");
    r.completed = false;
    r.botsLeft = 3;
    r.health = -12;  // the killing shot can take health below zero
    EXPECT_EQ(r.toLine(), "level 2: failed in 143.27 s, bots left 3, health -12");
    // `completed` is still false from the step before, so this shows that an unfinished match is
    // reported as such and not as failed.
    r.finished = false;
    EXPECT_EQ(r.toLine(), "level 2: unfinished after 143.27 s, bots left 3, health -12");
}

// Builds a result with just the fields the summary test varies. The level is fixed at 1 and health
// keeps its default.
autoplay::MatchResult match(bool completed, double seconds, int bots, bool finished = true) {
    autoplay::MatchResult r;
    r.level = 1;
    r.completed = completed;
    r.finished = finished;
    r.seconds = seconds;
    r.botsLeft = bots;
    return r;
}

TEST(PlayOptionsTest, SummaryGivesWinRateMedianAndSpread) {
    // The level is passed separately from the matches. The second summary below is for level 2
    // although its matches say level 1, and its table row still starts with 2.
    const auto s = arena::summarize(1, {match(true, 100, 0), match(false, 60, 4), match(true, 140, 0),
                                        match(true, 120, 0), match(false, 200, 2, false)});
    EXPECT_EQ(s.matches, 5);
    EXPECT_EQ(s.wins, 3);  // the unfinished match is no win
    EXPECT_EQ(s.unfinished, 1);
    // Times of wins, losses and the unfinished match are ranked together: 60, 100, 120, 140, 200.
    // The middle one is the median and its neighbours are the quartiles. The bots left rank as 0,
    // 0, 0, 2, 4, which gives a median of 0.
    EXPECT_DOUBLE_EQ(s.medianSeconds, 120);
    EXPECT_DOUBLE_EQ(s.lowQuartileSeconds, 100);
    EXPECT_DOUBLE_EQ(s.highQuartileSeconds, 140);
    EXPECT_DOUBLE_EQ(s.minSeconds, 60);
    EXPECT_DOUBLE_EQ(s.maxSeconds, 200);
    EXPECT_DOUBLE_EQ(s.medianBotsLeft, 0);
    const auto even = arena::summarize(2, {match(true, 10, 1), match(true, 20, 2)});
    EXPECT_DOUBLE_EQ(even.medianSeconds, 15);  // between the middle two
    EXPECT_DOUBLE_EQ(even.medianBotsLeft, 1.5);
    const std::string table = arena::formatTable({s, even});
    // Three wins of five print as 60%, followed by the one unfinished match and the median time.
    // The spaces are part of the searched text, so column widths are checked too.
    EXPECT_NE(table.find("    1        5       60%           1      120.0 s"), std::string::npos) << table;
    EXPECT_NE(table.find("    2        2      100%"), std::string::npos) << table;
}

}  // namespace
