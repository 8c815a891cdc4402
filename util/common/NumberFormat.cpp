/*
 * Lays out number texts from decimal digits. Each public function first lets nonFinite deal with
 * NaN and infinities, because shortestDigits needs a finite value. The digits then go through
 * roundTo when the form has fixed decimals, and digitAt supplies the zeros that were not stored.
 * Nothing here depends on the locale or keeps state.
 */
#include "util/common/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Vexlo::Utility::NumberFormat {

namespace {

constexpr int kDoubleGeneralDigits = 17;  // digits that always read back as the same double
constexpr int kFloatGeneralDigits = 9;    // the same for a float

/// A finite value as sign, significant digits and the position of the decimal point:
/// value = 0.d1d2d3... x 10^scale. Zero has no digits.
struct Digits {
    bool negative = false;
    std::string digits;
    // 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
};

template <class T>
Digits shortestDigits(T value) {
    Digits result;
    // The sign bit is read instead of comparing with zero, so negative zero keeps its sign and
    // general gives "-0".
    result.negative = std::signbit(value);
    if (value == 0) return result;
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same T. A float
    // must therefore not be widened first: 0.1f gives "1" here, but many more digits as a double.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') result.digits.push_back(c);
    // Scientific text has its point after the first digit and Digits before it, hence the + 1:
    // "1.2345e+03" gives scale 4.
    result.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
    return result;
}

/// Keeps the first `keep` digits, rounding a dropped half away from zero.
void roundTo(Digits& number, int keep) {
    if (keep >= static_cast<int>(number.digits.size())) return;
    // The value lies wholly below the last kept place: 0.004 with one decimal has scale -2, so
    // keep is -1 and the result is zero. A keep of 0 goes on, since 0.06 must still round up to
    // 0.1.
    if (keep < 0) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    const bool up = number.digits[static_cast<size_t>(keep)] >= '5';
    number.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // The carry runs left through the nines. 9.96 with one decimal keeps "99", which turns
        // into "00"; a leading 1 is then inserted and the scale rises from 1 to 2, giving 10.0.
        int at = keep - 1;
        while (at >= 0 && number.digits[static_cast<size_t>(at)] == '9') number.digits[static_cast<size_t>(at--)] = '0';
        if (at >= 0) {
            number.digits[static_cast<size_t>(at)] += 1;
        } else {
            number.digits.insert(number.digits.begin(), '1');
            number.scale += 1;
        }
    }
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    // Zero has one form, no digits and scale 0, which the callers rely on.
    if (number.digits.empty()) number.scale = 0;
}

// Indexes outside the stored digits read as '0'. This restores stripped zeros, as in 1200 stored
// as "12", and those after the point, as in 0.05, where index -1 is the first decimal.
char digitAt(const Digits& number, int index) {
    return index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[static_cast<size_t>(index)]
                                                                         : '0';
}

std::string exponentText(int exponent, int minDigits) {
    std::string digits = std::to_string(std::abs(exponent));
    // The minimum only pads; a longer exponent stays whole, so 100 with two digits gives "E+100".
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return std::string("E") + (exponent < 0 ? "-" : "+") + digits;
}

template <class T>
bool nonFinite(T value, std::string& text) {
    if (std::isnan(value)) text = "NaN";
    else if (std::isinf(value)) text = value < 0 ? "-Infinity" : "Infinity";
    else return false;
    return true;
}

template <class T>
std::string generalText(T value, int minimumMaxDigits) {
    std::string text;
    if (nonFinite(value, text)) return text;
    const Digits number = shortestDigits(value);
    if (number.negative) text = "-";
    if (number.digits.empty()) return text + "0";
    const int count = static_cast<int>(number.digits.size());
    const int maxDigits = count > minimumMaxDigits ? count : minimumMaxDigits;
    // For a double, 1e16 has scale 17 and stays plain, while 1e17 has scale 18 and becomes
    // "1E+17". At the small end 0.0001 has scale -3 and stays plain; 0.00001 becomes "1E-05".
    if (number.scale > maxDigits || number.scale < -3) {
        text += number.digits[0];
        if (count > 1) text += "." + number.digits.substr(1);
        return text + exponentText(number.scale - 1, 2);
    }
    if (number.scale <= 0) return text + "0." + std::string(static_cast<size_t>(-number.scale), '0') + number.digits;
    for (int i = 0; i < number.scale; ++i) text += digitAt(number, i);
    if (count > number.scale) text += "." + number.digits.substr(static_cast<size_t>(number.scale));
    return text;
}

template <class T>
std::string groupedText(T value, int decimals) {
    std::string text;
    if (nonFinite(value, text)) return text;
    Digits number = shortestDigits(value);
    // Scale counts the integer digits, so this keeps them plus the decimals. Rounding must come
    // before the layout because it can add an integer digit: 999.96 with one decimal becomes
    // "1,000.0".
    roundTo(number, number.scale + decimals);
    std::string integerPart;
    for (int i = 0; i < number.scale; ++i) integerPart += digitAt(number, i);
    if (integerPart.empty()) integerPart = "0";
    // The sign survives rounding to zero, so -0.04 with one decimal is "-0.0".
    if (number.negative) text = "-";
    const size_t length = integerPart.size();
    for (size_t i = 0; i < length; ++i) {
        // A comma goes where the digits left are a multiple of three, never in front of the first.
        if (i > 0 && (length - i) % 3 == 0) text += ',';
        text += integerPart[i];
    }
    if (decimals > 0) {
        text += '.';
        for (int i = 0; i < decimals; ++i) text += digitAt(number, number.scale + i);
    }
    return text;
}

}  // namespace

std::string general(double value) { return generalText(value, kDoubleGeneralDigits); }

std::string general(float value) { return generalText(value, kFloatGeneralDigits); }

std::string grouped(double value, int decimals) { return groupedText(value, decimals); }

std::string grouped(float value, int decimals) { return groupedText(value, decimals); }

std::string scientific(double value, int decimals) {
    std::string text;
    if (nonFinite(value, text)) return text;
    Digits number = shortestDigits(value);
    roundTo(number, decimals + 1);
    if (number.negative) text = "-";
    text += digitAt(number, 0);
    if (decimals > 0) {
        text += '.';
        for (int i = 1; i <= decimals; ++i) text += digitAt(number, i);
    }
    // Zero has scale 0, which would give exponent -1, so it is set to 0 here.
    return text + exponentText(number.digits.empty() ? 0 : number.scale - 1, 3);
}

}  // namespace Vexlo::Utility::NumberFormat
