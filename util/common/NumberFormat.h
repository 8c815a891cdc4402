#pragma once
// Number texts in the framework's fixed invariant style: "." decimal mark, "," thousands
// separator, "E+09" exponents. Digits are the shortest ones that read back as the same value, and
// a dropped half rounds away from zero (12345 with four digits is 1.235).

#include <string>

namespace Vexlo::Utility::NumberFormat {

/// The general text: plain decimals, or scientific ("1E+17") from 1e17 (double) or 1e9 (float)
/// and below 0.0001. NaN is "NaN", infinities "Infinity" and "-Infinity".
std::string general(double value);
std::string general(float value);
/// Fixed decimals with thousands separators, e.g. grouped(1234.56f, 1) is "1,234.6".
std::string grouped(double value, int decimals);
std::string grouped(float value, int decimals);
/// Scientific with a fixed number of decimals and a three-digit exponent, e.g. "1.235E+004".
std::string scientific(double value, int decimals);

}  // namespace Vexlo::Utility::NumberFormat
