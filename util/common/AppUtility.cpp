/*
 * Shortens large numbers, splits a cost over advertisements and judges the screen by its pixel
 * size. AbbreviateNumber scans the threshold table, rounds the quotient and passes it to
 * valueText, which picks the NumberFormat form. The table is built on first use, and the screen
 * checks read the current size on every call.
 */
#include "util/common/AppUtility.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "util/common/NumberFormat.h"

namespace Vexlo {

namespace {
constexpr const char* kCurrency = "$";
constexpr double kRoundingLimit = 1e16;  // beyond this a double has no decimals left to round

/// Rounds to two decimals, ties to even, the way the runtime's decimal rounding of doubles works.
double roundToTwoDecimals(double value) {
    if (std::fabs(value) >= kRoundingLimit) return value;
    // Ties go to even under the default rounding mode: 0.125 becomes 12.5, then 12, then 0.12.
    return std::nearbyint(value * 100.0) / 100.0;
}

/// Whole values in their plain form, others with one decimal and thousands separators.
std::string valueText(float value) {
    if (std::isfinite(value) && value == std::trunc(value)) return Utility::NumberFormat::general(value);
    return Utility::NumberFormat::grouped(value, 1);
}
}  // namespace

const std::vector<std::pair<int64_t, std::string>>& AppUtility::abbrevations() {
    static const std::vector<std::pair<int64_t, std::string>> table{
        {1000000000, "B"}, {1000000, "M"}, {1000, "K"}};
    return table;
}

std::string AppUtility::AbbreviateNumber(float number, bool showCurrency) {
    const std::string prefix = showCurrency ? kCurrency : "";
    // The first match wins, so the table must stay in descending order. The magnitude is compared,
    // which lets -1500 become "-1.5K".
    for (const auto& [threshold, suffix] : abbrevations()) {
        const float divisor = static_cast<float>(threshold);
        if (std::fabs(number) >= divisor) {
            const float quotient = number / divisor;
            // Rounding first lets valueText see near-whole quotients as whole: 1999 gives 1.999,
            // then 2, hence "2K".
            const auto rounded = static_cast<float>(roundToTwoDecimals(static_cast<double>(quotient)));
            return prefix + valueText(rounded) + suffix;
        }
    }
    return prefix + valueText(number);
}

std::array<float, 2> AppUtility::CalculateSocialItemCostByAd(int cost, float currentAd, float maxAd) {
    const auto fullCost = static_cast<float>(cost);
    // With cost 100 and 1 of 4 advertisements watched, 75 is left and each one removes 25.
    const float left = maxAd == 0.0f ? fullCost : (maxAd - currentAd) / maxAd * fullCost;
    const float perAd = 1.0f / maxAd * fullCost;
    return {left, perAd};
}

bool AppUtility::isIPad() {
    // The casts matter, since integer division would give 0 for any portrait screen. 1536 x 2048
    // gives 0.75 and passes; 1080 x 1920 gives 0.5625 and fails both this check and the one below
    // 0.5.
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) >= 0.7f;
}

bool AppUtility::isIPhoneX() {
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) < 0.5f;
}

bool AppUtility::isPhone5s() { return engine::Screen::width() == 640 && engine::Screen::height() == 1136; }

float AppUtility::MOVEMENT_FACTOR() {
    return static_cast<float>(REF_WIDTH_RES) / static_cast<float>(engine::Screen::width());
}

}  // namespace Vexlo
