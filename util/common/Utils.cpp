/*
 * Converts between time stamps and local time, and between colours and their hexadecimal codes,
 * and prints addresses. Both local times come from toLocal, and the minute and second getters take
 * the span between two of them. startsWithHexColor guards both colour directions.
 */
#include "util/common/Utils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/platform/LocalClock.h"

namespace Vexlo::Utility {

namespace {
constexpr const char* kBlackHex = "#000000";
constexpr size_t kHexColorLength = 7;  // "#" and six digits

using std::chrono::microseconds;
using std::chrono::seconds;

/// Local wall-clock time of a UTC instant, through the C library's zone rules (honours TZ).
LocalDateTime toLocal(std::chrono::sys_time<microseconds> instant) {
    // Floor, not truncation, keeps instants before 1970 in the right second: -0.5 s belongs to
    // second -1.
    const auto whole = std::chrono::floor<seconds>(instant);
    const std::time_t asTimeT = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm fields{};
    localtime_r(&asTimeT, &fields);
    // The zone offset, 3600 for one hour east of UTC, is added to the full instant, so the
    // microseconds that time_t cannot hold are kept.
    return LocalDateTime(instant.time_since_epoch() + seconds(fields.tm_gmtoff));
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

/// "#" and six hexadecimal digits at the start.
bool startsWithHexColor(const std::string& text) {
    if (text.size() < kHexColorLength || text[0] != '#') return false;
    for (size_t i = 1; i < kHexColorLength; ++i)
        if (!isHexDigit(text[i])) return false;
    return true;
}

/// Uppercase hexadecimal, at least two digits.
std::string channelHex(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(value));
    return buffer;
}
}  // namespace

int64_t Utils::timestamp() {
    return std::chrono::duration_cast<seconds>(engine::LocalClock::now().time_since_epoch()).count();
}

LocalDateTime Utils::UnixTimeStampToDateTime(double unixTimeStamp) {
    // Rounding to whole microseconds keeps fractions of a second: 1.5 becomes 1500000.
    const auto offset = microseconds(static_cast<int64_t>(std::llround(unixTimeStamp * 1e6)));
    return toLocal(std::chrono::sys_time<microseconds>(offset));
}

LocalDateTime Utils::localNow() {
    return toLocal(std::chrono::time_point_cast<microseconds>(engine::LocalClock::now()));
}

int Utils::getMinutesFrom(int64_t timestamp) {
    const auto span = localSpan(UnixTimeStampToDateTime(static_cast<double>(timestamp)), localNow());
    // A span of 125 minutes gives 5. The cast truncates towards zero and the remainder keeps the
    // sign, so time stamps in the future give zero or negative values.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(span).count() % 60);
}

int Utils::getSecondsFrom(int64_t timestamp) {
    const auto span = localSpan(UnixTimeStampToDateTime(static_cast<double>(timestamp)), localNow());
    // A span of 125 seconds gives 5 here and 2 from getMinutesFrom.
    return static_cast<int>(std::chrono::duration_cast<seconds>(span).count() % 60);
}

engine::Color Utils::hexToColor(const std::string& hex) {
    if (!startsWithHexColor(hex)) return engine::Color::black();
    // The check above ensures two hexadecimal digits at each position, so stoi cannot throw.
    // "#FF8000" gives 1, about 0.502, and 0.
    auto channel = [&](size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), 1.0f};
}

std::string Utils::colorToHex(const engine::Color& color) {
    // The cast drops the fraction: 0.5 x 255 is 127.5, which becomes 127 and prints as "7F".
    const std::string hex = "#" + channelHex(static_cast<int>(color.r * 255.0f)) +
                            channelHex(static_cast<int>(color.g * 255.0f)) +
                            channelHex(static_cast<int>(color.b * 255.0f));
    return startsWithHexColor(hex) ? hex : kBlackHex;
}

std::string Utils::MemoryAddress::fromPointer(const void* address) {
    char buffer[32];
    // The widening cast matches %llX whatever the pointer size.
    std::snprintf(buffer, sizeof buffer, "0x%llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return buffer;
}

}  // namespace Vexlo::Utility
