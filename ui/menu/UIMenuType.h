#pragma once
// The game's menu types. Each canvas's value is set in its document; no code names one.

#include <cstdint>
#include <string>

namespace Vexlo {

enum class UIMenuType : int32_t { None = 0, Game = 1, Shop = 2, Tutorial = 3 };

/// The value's name ("Game"), or its number for a value without one.
std::string toString(UIMenuType type);

}  // namespace Vexlo
