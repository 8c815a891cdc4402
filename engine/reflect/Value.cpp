/*
 * Turns a boxed value into its readable name by using the variant's index into a table, whose
 * order must match the alternatives of Value.
 */
#include "engine/reflect/Value.h"

namespace engine {

std::string valueKindName(const Value& value) {
    static constexpr const char* kNames[] = {"none",    "int",     "long",       "bool",  "float",
                                             "double",  "string",  "Vector2",    "Vector3", "Vector4",
                                             "Quaternion", "Color", "reference"};
    static_assert(std::size(kNames) == std::variant_size_v<Value>);
    return kNames[value.index()];
}

}  // namespace engine
