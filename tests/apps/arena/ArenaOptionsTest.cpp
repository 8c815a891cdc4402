/*
 * Checks how parseArenaOptions turns command-line words into options or an error text, where an
 * empty error means success. The tests call it directly with lists of words, so no program is
 * started. They cover a value in the next word, a value after an equals sign, and the exact
 * message for refused input.
 */
#include <gtest/gtest.h>

#include "apps/arena/ArenaOptions.h"

namespace {

using arena::parseArenaOptions;

TEST(ArenaOptionsTest, AcceptsEveryOption) {
    const auto r = parseArenaOptions(
        {"--headless", "--frames", "12", "--seed", "42", "--data-dir", "/tmp/d", "--log-file", "/tmp/l.txt"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.logFile, "/tmp/l.txt");
    // Frames is an optional, so leaving the option out differs from asking for 0 frames.
    EXPECT_FALSE(parseArenaOptions({}).options.frames.has_value());
}

TEST(ArenaOptionsTest, AcceptsTheNameEqualsValueForm) {
    const auto r = parseArenaOptions({"--frames=5", "--seed=7", "--data-dir=/tmp/a=b", "--log-file=l.txt"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/a=b");  // only the first '=' separates
    EXPECT_EQ(r.options.logFile, "l.txt");
}

TEST(ArenaOptionsTest, TakesTheSoundFileOfAHeadlessRunInBothForms) {
    EXPECT_EQ(parseArenaOptions({"--audio-out", "run.wav"}).options.audioOut, "run.wav");
    EXPECT_EQ(parseArenaOptions({"--audio-out=/tmp/a=b.wav"}).options.audioOut, "/tmp/a=b.wav");
    // An equals sign with nothing after it gives an empty value, which is refused as a file.
    // Without a next word there is no value at all, hence the other message below.
    EXPECT_EQ(parseArenaOptions({"--audio-out="}).error, "--audio-out needs a file");
    EXPECT_EQ(parseArenaOptions({"--audio-out"}).error, "--audio-out needs a value");
    EXPECT_EQ(parseArenaOptions({}).options.audioOut, "");
}

TEST(ArenaOptionsTest, RefusesBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The number cases sit at the limits: 2147483648 is one above the largest 32-bit signed value,
    // and 18446744073709551616 one above the largest 64-bit unsigned value. A single dash, as in
    // "-1", is read as a value and refused as a number, while a word such as "--headless" is taken
    // as the next option.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
        {{"--frames", "3x"}, "--frames needs a whole number of at least 0, not '3x'"},
        {{"--seed", "abc"}, "--seed needs a whole number of at least 0, not 'abc'"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"--fast=1"}, "unknown option '--fast=1'"},
        {{"--frames", "2147483648"}, "--frames needs a whole number of at most 2147483647, not '2147483648'"},
        {{"--frames=99999999999999999999"},
         "--frames needs a whole number of at most 2147483647, not '99999999999999999999'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number of at most 18446744073709551615, not '18446744073709551616'"},
        {{"--seed=-5"}, "--seed needs a whole number of at least 0, not '-5'"},
        {{"--frames="}, "--frames needs a whole number of at least 0, not ''"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--headless=yes"}, "--headless takes no value"},
        // An option where a value belongs is a forgotten value, not a file named "--data-dir".
        {{"--log-file", "--data-dir", "D"}, "--log-file needs a value, not the option '--data-dir'"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value, not the option '--headless'"},
        {{"--frames", "--seed=3"}, "--frames needs a value, not the option '--seed=3'"},
    };
    // A failed case does not stop the loop, and its first word names it in the output, so a case
    // needs at least one word.
    for (const Case& c : cases) EXPECT_EQ(parseArenaOptions(c.args).error, c.error) << c.args[0];
}

}  // namespace
