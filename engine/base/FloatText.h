#pragma once
// The default text of a number in log lines: the shortest digits that read back as the same
// value, with "." for decimals ("0.5", "100", "33.333332").

#include <string>

namespace engine {

[[nodiscard]] std::string formatFloat(float value);
[[nodiscard]] std::string formatDouble(double value);

}  // namespace engine
