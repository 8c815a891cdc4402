/*
 * Three ways of turning numbers into text are pinned down here, mostly by tables of input and
 * expected string. AbbreviateNumber writes short amounts with K, M or B, NumberParser writes three
 * digits with a comma and a suffix from a longer table, and NumberFormat supplies general,
 * scientific and grouped texts. Many rows sit just beside a rounding or suffix limit, so a small
 * change in the order of rounding steps shows up here first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "util/common/AppUtility.h"
#include "util/common/NumberFormat.h"
#include "util/common/NumberParser.h"

namespace {

using Vexlo::AppUtility;
using Vexlo::Utility::NumberParser;
namespace NumberFormat = Vexlo::Utility::NumberFormat;

struct AbbreviationCase {
    float number;
    bool currency;
    const char* expected;
};

TEST(AbbreviateNumberTest, WritesThresholdsWithOneDecimalAtMost) {
    // A value that is whole after rounding to two decimals gets no decimal, and others get one.
    // 999999 becomes 999.999 and then 1000.00, hence "1000K"; 999950 becomes 999.95, which is not
    // whole, and its one-decimal text rounds up to "1,000.0K".
    const AbbreviationCase cases[] = {
        {1000.0f, true, "$1K"},
        {999.5f, false, "999.5"},
        {1234.0f, false, "1.2K"},
        {1500.0f, false, "1.5K"},
        {2000000.0f, false, "2M"},
        {-1500.0f, false, "-1.5K"},
        {999.0f, false, "999"},
        {-999.0f, true, "$-999"},
        {12.5f, false, "12.5"},
        {0.0f, false, "0"},
        {0.04f, false, "0.0"},
        {1000000000.0f, false, "1B"},
        // Halves of the second decimal round away from zero in the one-decimal text.
        {1250.0f, false, "1.3K"},
        {1150.0f, false, "1.2K"},
        {-1250.0f, false, "-1.3K"},
        // Rounding to two decimals can reach the next thousand without moving to the next suffix.
        {999999.0f, false, "1000K"},
        {999950.0f, false, "1,000.0K"},
        // 999 999 999 is 1E9 in single precision.
        {999999999.0f, false, "1B"},
        // Nothing above B: the number in front grows, with separators, then in scientific form.
        {1e12f, false, "1000B"},
        {1.2345e12f, false, "1,234.5B"},
        {2e18f, false, "2E+09B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppUtility::AbbreviateNumber(c.number, c.currency), c.expected) << "number " << c.number;
}

TEST(AbbreviateNumberTest, ThresholdsAreSearchedFromBillionsDown) {
    // The order matters because the first threshold that fits is taken. With K in front, 2000000
    // would come out in thousands instead of as "2M".
    const auto& table = AppUtility::abbrevations();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], (std::pair<int64_t, std::string>{1000000000, "B"}));
    EXPECT_EQ(table[1], (std::pair<int64_t, std::string>{1000000, "M"}));
    EXPECT_EQ(table[2], (std::pair<int64_t, std::string>{1000, "K"}));
}

struct ParseCase {
    double number;
    const char* expected;
};

TEST(ParseNumberTest, WritesThreeDigitsWithACommaAndTheGroupSuffix) {
    // The power of ten gives both suffix and comma: 12345 has exponent 4, so 4 / 3 = 1 picks K and
    // the remainder 1 puts two digits before the comma. The number is first rounded to four digits
    // and the fourth is then dropped, so 1234 gives "1,23K" and 1299.5 carries to "1,30K".
    const ParseCase cases[] = {
        {999, "999"},
        {1000, "1,00K"},
        {1234, "1,23K"},
        {2000, "2,00K"},
        {12345, "12,3K"},
        {123456, "123K"},
        {1234567, "1,23M"},
        // A half of the fifth digit carries into the three that are kept.
        {1299.5, "1,30K"},
        // The group comes from log10, so values just below a power of ten keep the lower group.
        {99999, "10,0K"},
        {999999, "100K"},
        {1e15, "1,00Q"},
        {1e18, "1,00AA"},
        {1e95, "100ZZ"},
        {9.99e95, "999ZZ"},
        {1e96, "ERR"},
        {1e300, "ERR"},
        // Below a thousand, zero, negatives and NaN keep their plain text.
        {12.5, "12.5"},
        {0.5, "0.5"},
        {0, "0"},
        {-1234, "-1234"},
        {-1e10, "-10000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberParser::parseNumber(c.number), c.expected) << "number " << c.number;
}

TEST(ParseNumberTest, SuffixTableRunsFromEmptyThroughDoubledLetters) {
    const auto& suffixes = NumberParser::suffixes();
    const char* first[] = {"", "K", "M", "B", "T", "Q", "AA", "BB"};
    for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(suffixes[i], first[i]);
    // The doubled letters start with AA at index 6, which puts ZZ at 6 + 25 = 31. Exponent 95
    // still maps to index 31, while 96 would need index 32 and gives "ERR".
    EXPECT_EQ(suffixes[30], "YY");
    EXPECT_EQ(suffixes[31], "ZZ");
}

TEST(ParseNumberTest, TestParseLogsAHundredPowersOfEight) {
    engine::ScopedLogCapture log;
    NumberParser::testParse();
    const auto& lines = log->lines();
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0].message, "Parsing : 8 - 8");
    // Line i holds 8 to the power i + 1, so index 3 is 4096. Its fourth digit is cut off and not
    // rounded, which gives "4,09K".
    EXPECT_EQ(lines[3].message, "Parsing : 4096 - 4,09K");
    EXPECT_EQ(lines[99].message, "Parsing : 2.037035976334486E+90 - 2,03YY");
    EXPECT_EQ(lines[99].level, engine::LogLevel::Info);
}

TEST(NumberFormatTest, GeneralTextSwitchesToScientificAtTheDigitLimits) {
    const ParseCase doubles[] = {
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1.5e300, "1.5E+300"},
        {123.456, "123.456"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.0, "-0"},
    };
    for (const auto& c : doubles) EXPECT_EQ(NumberFormat::general(c.number), c.expected) << c.number;
    // Floats have their own, lower limit: 1e9f is already scientific, while a double stays plain
    // up to 1e16.
    EXPECT_EQ(NumberFormat::general(1e8f), "100000000");
    EXPECT_EQ(NumberFormat::general(1e9f), "1E+09");
    EXPECT_EQ(NumberFormat::general(16777216.0f), "16777216");
    // This needs a separate float version. Widened to double, 0.1f would print as
    // 0.10000000149011612.
    EXPECT_EQ(NumberFormat::general(0.1f), "0.1");
}

TEST(NumberFormatTest, ScientificAndGroupedTextsRoundHalvesAwayFromZero) {
    // 1.2345 lies halfway between two results; rounding half to even would give 1.234. The
    // exponent is padded to at least three digits.
    EXPECT_EQ(NumberFormat::scientific(12345, 3), "1.235E+004");
    EXPECT_EQ(NumberFormat::scientific(99999, 3), "1.000E+005");
    EXPECT_EQ(NumberFormat::scientific(1e100, 3), "1.000E+100");
    EXPECT_EQ(NumberFormat::scientific(0, 3), "0.000E+000");
    EXPECT_EQ(NumberFormat::scientific(0.00012344, 3), "1.234E-004");
    EXPECT_EQ(NumberFormat::grouped(1234567.25, 1), "1,234,567.3");
    EXPECT_EQ(NumberFormat::grouped(-1234567.25, 1), "-1,234,567.3");
    // The carry runs through the whole number and adds a digit, so the thousands separator has to
    // be placed after rounding.
    EXPECT_EQ(NumberFormat::grouped(999.95f, 1), "1,000.0");
    EXPECT_EQ(NumberFormat::grouped(0.05, 1), "0.1");
    EXPECT_EQ(NumberFormat::grouped(0.004, 1), "0.0");
    EXPECT_EQ(NumberFormat::grouped(12.0, 2), "12.00");
}

}  // namespace
