/*
 * Shortens a number to three digits and a suffix. parseNumber takes the digits from the scientific
 * text of NumberFormat, but the suffix and the place of the comma from log10 of the value.
 * testParse logs a run of growing values through the same path.
 */
#include "util/common/NumberParser.h"

#include <cmath>

#include "engine/base/Log.h"
#include "util/common/NumberFormat.h"

namespace Vexlo::Utility {

namespace {
constexpr const char* kOverflow = "ERR";
constexpr const char* kDecimalMark = ",";
constexpr const char* kTestPrefix = "Parsing : ";
constexpr const char* kTestSeparator = " - ";
constexpr int kMantissaDecimals = 3;
constexpr int kTestSteps = 100;
constexpr double kTestFactor = 8.0;
}  // namespace

const std::array<std::string, 32>& NumberParser::suffixes() {
    static const std::array<std::string, 32> table = [] {
        std::array<std::string, 32> names{"", "K", "M", "B", "T", "Q"};
        // Index 6 gives "AA" and index 31, the last, gives "ZZ".
        for (size_t i = 6; i < names.size(); ++i) names[i] = std::string(2, static_cast<char>('A' + (i - 6)));
        return names;
    }();
    return table;
}

std::string NumberParser::parseNumber(double num) {
    // The group comes from log10 of the value, not from its rounded mantissa (99999 is "10,0K").
    const double magnitude = std::log10(num);
    // The negated comparison also catches NaN, which log10 returns for negatives; zero gives minus
    // infinity and ends here too.
    if (!(magnitude >= 3.0) || std::isinf(magnitude)) return NumberFormat::general(num);
    const int a = static_cast<int>(magnitude);

    std::string mantissa;
    for (char c : NumberFormat::scientific(num, kMantissaDecimals))
        if (c != '.') mantissa += c;
    // The fourth digit is cut, not rounded: 1234 gives "1234E+003", then "123", then "1,23".
    std::string text = mantissa.substr(0, 3);
    if (a % 3 == 1) text.insert(2, kDecimalMark);
    else if (a % 3 == 0) text.insert(1, kDecimalMark);

    const auto group = static_cast<size_t>(a / 3);
    // 1E96 gives group 32, one past the table.
    if (group >= suffixes().size()) return kOverflow;
    return text + suffixes()[group];
}

void NumberParser::testParse() {
    double value = 1.0;
    // The last value, 8^100, is about 2E90 and falls in group 30, so no step reaches "ERR".
    for (int i = 0; i < kTestSteps; ++i) {
        value *= kTestFactor;
        engine::Log::info(kTestPrefix + NumberFormat::general(value) + kTestSeparator + parseNumber(value));
    }
}

}  // namespace Vexlo::Utility
