#pragma once
// Boxed field values: what by-name field access reads and writes.

#include <cstdint>
#include <string>
#include <variant>

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

/// A field value of any reflected scalar kind. Enumerations box as their 32-bit integer value;
/// references box as a Ref to the base Object. Lists and nested records are not boxed (use JSON).
using Value = std::variant<std::monostate, int32_t, int64_t, bool, float, double, std::string, Vector2,
                           Vector3, Vector4, Quaternion, Color, Ref<Object>>;

/// "int", "long", "bool", "float", "double", "string", "Vector2", ..., "reference", or "none".
std::string valueKindName(const Value& value);

}  // namespace engine
