#pragma once
// Short texts for large numbers with a comma as decimal mark: 1234 is "1,23K", 123456 is "123K".

#include <array>
#include <string>

namespace Vexlo::Utility {

struct NumberParser {
    /// Suffix per number of thousands groups: "", K, M, B, T, Q, then AA to ZZ.
    static const std::array<std::string, 32>& suffixes();
    /// Three significant digits and a suffix; below 1000 (and for zero, negatives and NaN) the
    /// plain text of `num`; "ERR" from 1E96 on.
    static std::string parseNumber(double num);
    /// Logs the text of 8, 64, ... 8^100 (diagnostics).
    static void testParse();
};

}  // namespace Vexlo::Utility
