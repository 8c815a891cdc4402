/*
 * Formats float and double through one std::to_chars template, instantiated per type so that 0.1f
 * gives "0.1" and not the longer digits of its double value.
 */
#include "engine/base/FloatText.h"

#include <charconv>

namespace engine {

namespace {
template <class F>
std::string shortest(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string formatFloat(float value) { return shortest(value); }
std::string formatDouble(double value) { return shortest(value); }

}  // namespace engine
