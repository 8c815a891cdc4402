/*
 * Converts the scalar field kinds to and from JSON and boxed values, and supplies the small JSON
 * helpers that the header's templates use for references, lists and records. A read passes from
 * FieldOpsOf to ScalarFieldTraits, which checks the kind of JSON and returns a new value. A
 * conversion that fails throws before the field itself is touched. Integer ranges are checked in
 * 64 bits, and the header's templates narrow the result only afterwards.
 */
#include "engine/reflect/FieldTraits.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <utility>

namespace engine {

namespace reflect_detail {

void writeInteger(Json& out, int64_t value) { out = value; }

void writeReference(Json& out, const Object* object) {
    // The nested braces make a JSON object, because the inner pair starts with a string.
    if (!object) out = nullptr;
    else out = Json{{"instanceID", object->instanceId()}};
}

// An explicit array makes an empty list come out as [] and not as null.
void makeArray(Json& out) { out = Json::array(); }

// The returned reference holds only until the next append, which may move the elements. The list
// writer therefore fills each element before it adds another.
Json& appendElement(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

bool isNull(const Json& json) { return json.is_null(); }

size_t arraySize(const Json& json, const char* expected) {
    if (!json.is_array()) mismatch(expected, json);
    return json.size();
}

// The index is not checked here; callers must keep it below arraySize.
const Json& elementAt(const Json& array, size_t index) { return array[index]; }

void requireObject(const Json& json, const char* expected) {
    if (!json.is_object()) mismatch(expected, json);
}

int64_t integerFromJson(const Json& json, int64_t min, int64_t max, const char* expected) {
    // Unsigned has to be tested first: the library's is_number_integer is also true for unsigned
    // numbers, and reading one above the int64 maximum as int64_t would turn it negative. The
    // minimum needs no test, since the template callers pass the limits of an integer type, whose
    // minimum is at most 0. For a 32-bit field 3000000000 exceeds 2147483647 and throws.
    if (json.is_number_unsigned()) {
        const auto v = json.get<uint64_t>();
        if (v <= static_cast<uint64_t>(max)) return static_cast<int64_t>(v);
        throw ConversionError(std::string("value ") + json.dump() + " is out of range for " + expected);
    }
    // Negative numbers from parsed text arrive here. A number written as 3.0 is a float to the
    // library, so it falls through to the mismatch.
    if (json.is_number_integer()) {
        const auto v = json.get<int64_t>();
        if (v >= min && v <= max) return v;
        throw ConversionError(std::string("value ") + json.dump() + " is out of range for " + expected);
    }
    mismatch(expected, json);
}

int64_t integerFromValue(const Value& value, int64_t min, int64_t max, const char* expected) {
    // Stays unset only on the mismatch branch, which does not return. Either boxed width is
    // accepted for either field width, as long as the value fits the range.
    int64_t v;
    if (auto* i = std::get_if<int32_t>(&value)) v = *i;
    else if (auto* l = std::get_if<int64_t>(&value)) v = *l;
    else boxMismatch(expected, value);
    if (v < min || v > max)
        throw ConversionError(std::string("value ") + std::to_string(v) + " is out of range for " + expected);
    return v;
}

namespace {

// Accepts the four numeric box types and converts to F, rounding where F cannot hold the value:
// the integer 16777217 becomes 16777216 as a float. A boxed bool or string is a mismatch.
template <class F>
F floatingFromValue(const Value& value, const char* expected) {
    if (auto* f = std::get_if<float>(&value)) return static_cast<F>(*f);
    if (auto* d = std::get_if<double>(&value)) return static_cast<F>(*d);
    if (auto* i = std::get_if<int32_t>(&value)) return static_cast<F>(*i);
    if (auto* l = std::get_if<int64_t>(&value)) return static_cast<F>(*l);
    boxMismatch(expected, value);
}

/// Vectors and colours are objects of named float members, like {"x":1,"y":2,"z":3}.
template <class V>
void readFloatMembers(const Json& json, V& target, std::initializer_list<std::pair<const char*, float V::*>> members,
                      const char* expected) {
    if (!json.is_object()) mismatch(expected, json);
    for (auto& [name, member] : members) {
        auto it = json.find(name);
        // An absent member keeps what target already holds, and members with other names are never
        // looked at.
        if (it == json.end()) continue;
        if (!it->is_number()) throw ConversionError(std::string("member '") + name + "' of " + expected + " is not a number");
        // Members read before a bad one are already written at the throw. That does not reach the
        // field, because fromJson passes a copy.
        target.*member = it->template get<float>();
    }
}

}  // namespace

}  // namespace reflect_detail

// The text completes error messages, as in "value 3000000000 is out of range for a 32-bit
// integer". The final assertion depends on T, so it fails the build only when an unlisted type is
// instantiated.
template <class T>
std::string ScalarFieldTraits<T>::kind() {
    if constexpr (std::is_same_v<T, bool>) return "a boolean";
    else if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit integer";
    else if constexpr (std::is_same_v<T, int64_t>) return "a 64-bit integer";
    else if constexpr (std::is_same_v<T, float>) return "a float";
    else if constexpr (std::is_same_v<T, double>) return "a double";
    else if constexpr (std::is_same_v<T, std::string>) return "a string";
    else if constexpr (std::is_same_v<T, Vector2>) return "a Vector2";
    else if constexpr (std::is_same_v<T, Vector3>) return "a Vector3";
    else if constexpr (std::is_same_v<T, Vector4>) return "a Vector4";
    else if constexpr (std::is_same_v<T, Quaternion>) return "a Quaternion";
    else if constexpr (std::is_same_v<T, Color>) return "a Color";
    else static_assert(sizeof(T) == 0, "not a scalar field kind");
}

// Floats go through floatForJson because the library stores doubles, and a plain widening would
// write 0.1f as 0.10000000149011612. Doubles, integers, booleans and strings are assigned
// unchanged.
template <class T>
void ScalarFieldTraits<T>::toJson(const T& v, Json& out) {
    using reflect_detail::floatForJson;
    if constexpr (std::is_same_v<T, float>) out = floatForJson(v);
    else if constexpr (std::is_same_v<T, Vector2>) out = Json{{"x", floatForJson(v.x)}, {"y", floatForJson(v.y)}};
    else if constexpr (std::is_same_v<T, Vector3>)
        out = Json{{"x", floatForJson(v.x)}, {"y", floatForJson(v.y)}, {"z", floatForJson(v.z)}};
    else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>)
        out = Json{{"x", floatForJson(v.x)}, {"y", floatForJson(v.y)}, {"z", floatForJson(v.z)}, {"w", floatForJson(v.w)}};
    else if constexpr (std::is_same_v<T, Color>)
        out = Json{{"r", floatForJson(v.r)}, {"g", floatForJson(v.g)}, {"b", floatForJson(v.b)}, {"a", floatForJson(v.a)}};
    else out = v;
}

// Only vectors, quaternions and colours use current: reading {"y":5} over (1, 2, 3) gives (1, 5,
// 3). The other kinds are replaced whole.
template <class T>
T ScalarFieldTraits<T>::fromJson(const Json& json, const T& current, const ReadOptions&) {
    using namespace reflect_detail;
    const std::string expected = kind();
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) mismatch(expected.c_str(), json);
        return json.get<bool>();
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        return integerFromJson<T>(json, expected.c_str());
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        // True for whole numbers too, so a JSON 1 can fill a float field, while true or "1"
        // cannot.
        if (!json.is_number()) mismatch(expected.c_str(), json);
        return json.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) mismatch(expected.c_str(), json);
        return json.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        T v = current;
        readFloatMembers<T>(json, v, {{"x", &T::x}, {"y", &T::y}}, expected.c_str());
        return v;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        T v = current;
        readFloatMembers<T>(json, v, {{"x", &T::x}, {"y", &T::y}, {"z", &T::z}}, expected.c_str());
        return v;
    } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
        T v = current;
        readFloatMembers<T>(json, v, {{"x", &T::x}, {"y", &T::y}, {"z", &T::z}, {"w", &T::w}}, expected.c_str());
        return v;
    } else {
        // Makes a new kind without a branch of its own fail to compile here instead of being read
        // as a colour.
        static_assert(std::is_same_v<T, Color>);
        T v = current;
        readFloatMembers<T>(json, v, {{"r", &T::r}, {"g", &T::g}, {"b", &T::b}, {"a", &T::a}}, expected.c_str());
        return v;
    }
}

// Numeric fields convert between boxed number types; the remaining kinds need a box that holds
// exactly T.
template <class T>
T ScalarFieldTraits<T>::unbox(const Value& value) {
    using namespace reflect_detail;
    const std::string expected = kind();
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        return integerFromValue<T>(value, expected.c_str());
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return floatingFromValue<T>(value, expected.c_str());
    } else {
        auto* v = std::get_if<T>(&value);
        if (!v) boxMismatch(expected.c_str(), value);
        return *v;
    }
}

// The member bodies are visible only in this source, so a kind declared extern in the header but
// absent from this list would fail to link.
template struct ScalarFieldTraits<bool>;
template struct ScalarFieldTraits<int32_t>;
template struct ScalarFieldTraits<int64_t>;
template struct ScalarFieldTraits<float>;
template struct ScalarFieldTraits<double>;
template struct ScalarFieldTraits<std::string>;
template struct ScalarFieldTraits<Vector2>;
template struct ScalarFieldTraits<Vector3>;
template struct ScalarFieldTraits<Vector4>;
template struct ScalarFieldTraits<Quaternion>;
template struct ScalarFieldTraits<Color>;

namespace reflect_detail {

// The header holds these bodies but declares the instantiations extern, so the functions that kOps
// points to are emitted here for the scalar kinds. Adding a kind means extending both lists here
// and both in the header.
template struct FieldOpsOf<bool>;
template struct FieldOpsOf<int32_t>;
template struct FieldOpsOf<int64_t>;
template struct FieldOpsOf<float>;
template struct FieldOpsOf<double>;
template struct FieldOpsOf<std::string>;
template struct FieldOpsOf<Vector2>;
template struct FieldOpsOf<Vector3>;
template struct FieldOpsOf<Vector4>;
template struct FieldOpsOf<Quaternion>;
template struct FieldOpsOf<Color>;

}  // namespace reflect_detail

}  // namespace engine
