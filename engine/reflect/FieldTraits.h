#pragma once
// How each kind of field reads and writes JSON and boxed values. Included where reflected classes
// are defined (ReflectDefine.h); a field of a type not handled here fails to compile there.

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/object/Ref.h"
#include "engine/reflect/FieldBasics.h"
#include "engine/reflect/Value.h"

namespace engine {

namespace reflect_detail {

template <class T>
concept ReflectedStruct = requires { { T::staticType() } -> std::same_as<const TypeInfo&>; };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

std::string jsonKindName(const Json& json);
/// Shortest decimal text that reads back as the same float, so 0.1f is written as 0.1.
double floatForJson(float value);
[[noreturn]] void mismatch(const char* expected, const Json& json);
[[noreturn]] void boxMismatch(const char* expected, const Value& value);
/// Implemented in TypeInfo.cpp; nested records go through their own TypeInfo.
Json structToJson(const TypeInfo& type, const void* instance);
void structOverwrite(const TypeInfo& type, void* instance, const Json& json, const ReadOptions& options);
void structRemap(const TypeInfo& type, void* instance, const ReferenceRemap& remap);

template <class I>
I integerFromJson(const Json& json, const char* expected) {
    if (json.is_number_unsigned()) {
        const auto v = json.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(v);
        throw ConversionError(std::string("value ") + json.dump() + " is out of range for " + expected);
    }
    if (json.is_number_integer()) {
        const auto v = json.get<int64_t>();
        if (v >= std::numeric_limits<I>::min() && v <= std::numeric_limits<I>::max()) return static_cast<I>(v);
        throw ConversionError(std::string("value ") + json.dump() + " is out of range for " + expected);
    }
    mismatch(expected, json);
}

template <class I>
I integerFromValue(const Value& value, const char* expected) {
    int64_t v;
    if (auto* i = std::get_if<int32_t>(&value)) v = *i;
    else if (auto* l = std::get_if<int64_t>(&value)) v = *l;
    else boxMismatch(expected, value);
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
        throw ConversionError(std::string("value ") + std::to_string(v) + " is out of range for " + expected);
    return static_cast<I>(v);
}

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
        if (it == json.end()) continue;
        if (!it->is_number()) throw ConversionError(std::string("member '") + name + "' of " + expected + " is not a number");
        target.*member = it->template get<float>();
    }
}

}  // namespace reflect_detail

/// Conversions of one field type. Specialise for a type of your own, or use the kinds below:
/// 32/64-bit integers, bool, float, double, string, enumerations (as integers), Vector2/3/4,
/// Quaternion, Color, Ref<T>, std::vector of any of these, and records declared with
/// ENGINE_REFLECT_STRUCT.
template <class T>
struct FieldTraits {
    static constexpr bool kBoxable = !reflect_detail::IsVector<T>::value && !reflect_detail::ReflectedStruct<T>;

    static std::string kind() {
        using namespace reflect_detail;
        if constexpr (std::is_same_v<T, bool>) return "a boolean";
        else if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit integer";
        else if constexpr (std::is_same_v<T, int64_t>) return "a 64-bit integer";
        else if constexpr (std::is_enum_v<T>) return "an enumeration value (integer)";
        else if constexpr (std::is_same_v<T, float>) return "a float";
        else if constexpr (std::is_same_v<T, double>) return "a double";
        else if constexpr (std::is_same_v<T, std::string>) return "a string";
        else if constexpr (std::is_same_v<T, Vector2>) return "a Vector2";
        else if constexpr (std::is_same_v<T, Vector3>) return "a Vector3";
        else if constexpr (std::is_same_v<T, Vector4>) return "a Vector4";
        else if constexpr (std::is_same_v<T, Quaternion>) return "a Quaternion";
        else if constexpr (std::is_same_v<T, Color>) return "a Color";
        else if constexpr (IsRef<T>::value) return "a reference to " + shortTypeName<typename IsRef<T>::Target>();
        else if constexpr (IsVector<T>::value) return "a list";
        else if constexpr (ReflectedStruct<T>) return "an object";
        else static_assert(sizeof(T) == 0, "this field type has no FieldTraits");
    }

    static Json toJson(const T& v) {
        using namespace reflect_detail;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                      std::is_same_v<T, double> || std::is_same_v<T, std::string>)
            return Json(v);
        else if constexpr (std::is_enum_v<T>) return Json(static_cast<int64_t>(v));
        else if constexpr (std::is_same_v<T, float>) return Json(floatForJson(v));
        else if constexpr (std::is_same_v<T, Vector2>) return Json{{"x", floatForJson(v.x)}, {"y", floatForJson(v.y)}};
        else if constexpr (std::is_same_v<T, Vector3>)
            return Json{{"x", floatForJson(v.x)}, {"y", floatForJson(v.y)}, {"z", floatForJson(v.z)}};
        else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>)
            return Json{{"x", floatForJson(v.x)}, {"y", floatForJson(v.y)}, {"z", floatForJson(v.z)}, {"w", floatForJson(v.w)}};
        else if constexpr (std::is_same_v<T, Color>)
            return Json{{"r", floatForJson(v.r)}, {"g", floatForJson(v.g)}, {"b", floatForJson(v.b)}, {"a", floatForJson(v.a)}};
        else if constexpr (IsRef<T>::value) {
            if (!v) return Json(nullptr);
            return Json{{"instanceID", v->instanceId()}};
        } else if constexpr (IsVector<T>::value) {
            Json a = Json::array();
            for (const auto& e : v) a.push_back(FieldTraits<typename IsVector<T>::Element>::toJson(e));
            return a;
        } else if constexpr (ReflectedStruct<T>) return structToJson(T::staticType(), &v);
        else static_assert(sizeof(T) == 0, "this field type has no FieldTraits");
    }

    /// Converts `json` into a new value; `current` is the start for records (absent members keep).
    static T fromJson(const Json& json, const T& current, const ReadOptions& options) {
        using namespace reflect_detail;
        const std::string expected = kind();
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) mismatch(expected.c_str(), json);
            return json.get<bool>();
        } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
            return integerFromJson<T>(json, expected.c_str());
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(integerFromJson<std::underlying_type_t<T>>(json, expected.c_str()));
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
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
        } else if constexpr (std::is_same_v<T, Color>) {
            T v = current;
            readFloatMembers<T>(json, v, {{"r", &T::r}, {"g", &T::g}, {"b", &T::b}, {"a", &T::a}}, expected.c_str());
            return v;
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (json.is_null()) return T();
            if (!options.resolver) throw ConversionError("references cannot be read here");
            Object* object = options.resolver->resolve(json, [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; });
            if (!object) return T();
            auto* target = dynamic_cast<Target*>(object);
            if (!target) throw ConversionError("expected " + expected + ", got " + object->toString());
            return T(target);
        } else if constexpr (IsVector<T>::value) {
            using Element = typename IsVector<T>::Element;
            if (!json.is_array()) mismatch(expected.c_str(), json);
            T list;
            list.reserve(json.size());
            for (size_t i = 0; i < json.size(); ++i) {
                try {
                    list.push_back(FieldTraits<Element>::fromJson(json[i], Element{}, options));
                } catch (const ConversionError& e) {
                    throw ConversionError("element " + std::to_string(i) + ": " + e.what());
                }
            }
            return list;
        } else if constexpr (ReflectedStruct<T>) {
            if (!json.is_object()) mismatch(expected.c_str(), json);
            T v = current;
            structOverwrite(T::staticType(), &v, json, options);
            return v;
        } else {
            static_assert(sizeof(T) == 0, "this field type has no FieldTraits");
        }
    }

    /// Replaces every reference inside `v` through `remap`.
    static void remap(T& v, const ReferenceRemap& remap) {
        using namespace reflect_detail;
        if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (!v) return;
            Object* replacement = remap(v.get());
            if (auto* target = dynamic_cast<Target*>(replacement)) v = T(target);
        } else if constexpr (IsVector<T>::value) {
            for (auto& e : v) FieldTraits<typename IsVector<T>::Element>::remap(e, remap);
        } else if constexpr (ReflectedStruct<T>) {
            structRemap(T::staticType(), &v, remap);
        }
    }

    static Value box(const T& v) {
        if constexpr (std::is_enum_v<T>) return Value(static_cast<int32_t>(v));
        else if constexpr (reflect_detail::IsRef<T>::value) return Value(Ref<Object>(v.get()));
        else if constexpr (kBoxable) return Value(v);
        else throw ConversionError("a field of this kind cannot be boxed");
    }

    static T unbox(const Value& value) {
        using namespace reflect_detail;
        const std::string expected = kind();
        if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
            return integerFromValue<T>(value, expected.c_str());
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(integerFromValue<std::underlying_type_t<T>>(value, expected.c_str()));
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            return floatingFromValue<T>(value, expected.c_str());
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            auto* ref = std::get_if<Ref<Object>>(&value);
            if (!ref) boxMismatch(expected.c_str(), value);
            if (!ref->get()) return T();
            auto* target = dynamic_cast<Target*>(ref->get());
            if (!target) throw ConversionError("expected " + expected + ", got " + ref->get()->toString());
            return T(target);
        } else if constexpr (kBoxable) {
            auto* v = std::get_if<T>(&value);
            if (!v) boxMismatch(expected.c_str(), value);
            return *v;
        } else {
            throw ConversionError("a field of this kind cannot be boxed");
        }
    }
};

}  // namespace engine
