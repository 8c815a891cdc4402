#pragma once
// The shared camera enumerations.

#include <cstdint>
#include <string>

namespace Vexlo {

/// When a camera rig's follow step runs.
enum class CameraUpdateMethod : int32_t { Default = 0, Fixed = 1, Late = 2 };

/// The game's camera keys.
enum class CameraType : int32_t { Transition = 0, Main = 1 };

/// The value's name ("Main"), or its number for a value without one.
std::string toString(CameraType type);

}  // namespace Vexlo
