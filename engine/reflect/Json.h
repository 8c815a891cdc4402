#pragma once
// Compact JSON text of reflected objects, overwriting from JSON, and by-name field access.

#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/TypeInfo.h"

namespace engine {

/// One JSON object with a member per field, in declaration order (base class first).
Json toJson(const TypeInfo& type, const void* instance);
/// The same, as compact text (no blanks), as save files hold it.
std::string toJsonText(const TypeInfo& type, const void* instance);

/// Every member present sets its field; absent members keep their values; unknown members are
/// ignored (or an error, see ReadOptions). A member of the wrong kind raises FieldError naming it,
/// and then no field has changed.
void overwriteFromJson(const TypeInfo& type, void* instance, const Json& json, const ReadOptions& options = {});
/// Parses `text` first; text that is not a JSON object raises EngineError.
void overwriteFromJsonText(const TypeInfo& type, void* instance, std::string_view text, const ReadOptions& options = {});

/// Boxed value of the field. FieldError when there is no such field or it cannot be boxed.
Value getField(const TypeInfo& type, const void* instance, std::string_view name);
/// FieldError when there is no such field or the value does not fit it.
void setField(const TypeInfo& type, void* instance, std::string_view name, const Value& value);

// The same for objects declared with ENGINE_REFLECT, using their concrete class.
template <class T>
std::string toJsonText(const T& object) {
    return toJsonText(object.reflectedType(), object.reflectedInstance());
}
template <class T>
void overwriteFromJsonText(T& object, std::string_view text, const ReadOptions& options = {}) {
    overwriteFromJsonText(object.reflectedType(), object.reflectedInstance(), text, options);
}
template <class T>
Value getField(const T& object, std::string_view name) {
    return getField(object.reflectedType(), object.reflectedInstance(), name);
}
template <class T>
void setField(T& object, std::string_view name, const Value& value) {
    setField(object.reflectedType(), object.reflectedInstance(), name, value);
}

}  // namespace engine
