#pragma once
// The game's small helpers: short texts for large numbers, advertisement cost steps and screen
// shape checks.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vexlo {

struct AppUtility {
    /// Reference screen width in pixels that movement is tuned for.
    static constexpr int REF_WIDTH_RES = 1080;

    /// Thresholds and their suffixes, in search order: billions, millions, thousands.
    static const std::vector<std::pair<int64_t, std::string>>& abbrevations();

    /// "$1.5K", "2M", "999.5": one decimal at most, "$" in front with `showCurrency`.
    static std::string AbbreviateNumber(float number, bool showCurrency);

    /// [0] the cost left after `currentAd` of `maxAd` advertisements (the whole cost when
    /// `maxAd` is 0); [1] the part of the cost one advertisement removes (infinite when `maxAd` is 0).
    static std::array<float, 2> CalculateSocialItemCostByAd(int cost, float currentAd, float maxAd);

    /// Screen shape checks on the screen size in pixels.
    static bool isIPad();
    static bool isIPhoneX();
    static bool isPhone5s();
    /// REF_WIDTH_RES divided by the screen width in pixels.
    static float MOVEMENT_FACTOR();
};

}  // namespace Vexlo
