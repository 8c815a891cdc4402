#pragma once
// How each kind of field reads and writes JSON and boxed values. Included where reflected classes
// are defined (ReflectDefine.h); a field of a type not handled here fails to compile there.
//
// The JSON library stays out of this header: the scalar kinds are converted by functions compiled
// once in FieldTraits.cpp, and the templates for references, lists and records only pass JSON
// values by reference to the helpers below. A source that defines a reflected class therefore
// parses and instantiates no JSON code of its own.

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
#include "engine/reflect/TypeInfo.h"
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
void structToJson(const TypeInfo& type, const void* instance, Json& out);
void structOverwrite(const TypeInfo& type, void* instance, const Json& json, const ReadOptions& options);
void structRemap(const TypeInfo& type, void* instance, const ReferenceRemap& remap);

// What the templates below need of a JSON value, compiled once in FieldTraits.cpp.
void writeInteger(Json& out, int64_t value);
/// null for no object, else {"instanceID": id}.
void writeReference(Json& out, const Object* object);
/// Makes `out` an empty array; appendElement adds a null element and returns it to be written.
void makeArray(Json& out);
Json& appendElement(Json& array);
bool isNull(const Json& json);
/// The number of elements; a mismatch naming `expected` when `json` is not an array.
size_t arraySize(const Json& json, const char* expected);
const Json& elementAt(const Json& array, size_t index);
/// A mismatch naming `expected` when `json` is not an object.
void requireObject(const Json& json, const char* expected);
/// An integer in [min, max]; ConversionError naming `expected` otherwise.
int64_t integerFromJson(const Json& json, int64_t min, int64_t max, const char* expected);
int64_t integerFromValue(const Value& value, int64_t min, int64_t max, const char* expected);

template <class I>
I integerFromJson(const Json& json, const char* expected) {
    static_assert(sizeof(I) < sizeof(int64_t) || std::is_signed_v<I>, "integers wider than int64 are not fields");
    return static_cast<I>(integerFromJson(json, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), expected));
}

template <class I>
I integerFromValue(const Value& value, const char* expected) {
    static_assert(sizeof(I) < sizeof(int64_t) || std::is_signed_v<I>, "integers wider than int64 are not fields");
    return static_cast<I>(integerFromValue(value, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), expected));
}

}  // namespace reflect_detail

/// Conversions of one field type. Specialise for a type of your own, or use the kinds below:
/// 32/64-bit integers, bool, float, double, string, enumerations (as integers), Vector2/3/4,
/// Quaternion, Color, Ref<T>, std::vector of any of these, and records declared with
/// ENGINE_REFLECT_STRUCT. A specialisation has the members of ScalarFieldTraits.
template <class T>
struct FieldTraits {
    static constexpr bool kBoxable = !reflect_detail::IsVector<T>::value && !reflect_detail::ReflectedStruct<T>;

    static std::string kind() {
        using namespace reflect_detail;
        if constexpr (std::is_enum_v<T>) return "an enumeration value (integer)";
        else if constexpr (IsRef<T>::value) return "a reference to " + shortTypeName<typename IsRef<T>::Target>();
        else if constexpr (IsVector<T>::value) return "a list";
        else if constexpr (ReflectedStruct<T>) return "an object";
        else static_assert(sizeof(T) == 0, "this field type has no FieldTraits");
    }

    static void toJson(const T& v, Json& out) {
        using namespace reflect_detail;
        if constexpr (std::is_enum_v<T>) writeInteger(out, static_cast<int64_t>(v));
        else if constexpr (IsRef<T>::value) writeReference(out, v.get());
        else if constexpr (IsVector<T>::value) {
            makeArray(out);
            for (const auto& e : v) FieldTraits<typename IsVector<T>::Element>::toJson(e, appendElement(out));
        } else if constexpr (ReflectedStruct<T>) structToJson(T::staticType(), &v, out);
        else static_assert(sizeof(T) == 0, "this field type has no FieldTraits");
    }

    /// Converts `json` into a new value; `current` is the start for records (absent members keep).
    static T fromJson(const Json& json, const T& current, const ReadOptions& options) {
        using namespace reflect_detail;
        const std::string expected = kind();
        if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(integerFromJson<std::underlying_type_t<T>>(json, expected.c_str()));
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (isNull(json)) return T();
            if (!options.resolver) throw ConversionError("references cannot be read here");
            Object* object = options.resolver->resolve(json, [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; });
            if (!object) return T();
            auto* target = dynamic_cast<Target*>(object);
            if (!target) throw ConversionError("expected " + expected + ", got " + object->toString());
            return T(target);
        } else if constexpr (IsVector<T>::value) {
            using Element = typename IsVector<T>::Element;
            const size_t size = arraySize(json, expected.c_str());
            T list;
            list.reserve(size);
            for (size_t i = 0; i < size; ++i) {
                try {
                    list.push_back(FieldTraits<Element>::fromJson(elementAt(json, i), Element{}, options));
                } catch (const ConversionError& e) {
                    throw ConversionError("element " + std::to_string(i) + ": " + e.what());
                }
            }
            return list;
        } else if constexpr (ReflectedStruct<T>) {
            requireObject(json, expected.c_str());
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
        else throw ConversionError("a field of this kind cannot be boxed");
    }

    static T unbox(const Value& value) {
        using namespace reflect_detail;
        const std::string expected = kind();
        if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(integerFromValue<std::underlying_type_t<T>>(value, expected.c_str()));
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            auto* ref = std::get_if<Ref<Object>>(&value);
            if (!ref) boxMismatch(expected.c_str(), value);
            if (!ref->get()) return T();
            auto* target = dynamic_cast<Target*>(ref->get());
            if (!target) throw ConversionError("expected " + expected + ", got " + ref->get()->toString());
            return T(target);
        } else {
            throw ConversionError("a field of this kind cannot be boxed");
        }
    }
};

/// The scalar kinds. Their members are defined and instantiated once, in FieldTraits.cpp.
template <class T>
struct ScalarFieldTraits {
    static constexpr bool kBoxable = true;
    static std::string kind();
    static void toJson(const T& v, Json& out);
    /// Vectors and colours start from `current`: absent members keep their values.
    static T fromJson(const Json& json, const T& current, const ReadOptions& options);
    static void remap(T&, const ReferenceRemap&) {}
    static Value box(const T& v) { return Value(v); }
    static T unbox(const Value& value);
};

#define ENGINE_REFLECT_SCALAR_FIELD(T)                         \
    extern template struct ScalarFieldTraits<T>;               \
    template <>                                                \
    struct FieldTraits<T> : ScalarFieldTraits<T> {};

ENGINE_REFLECT_SCALAR_FIELD(bool)
ENGINE_REFLECT_SCALAR_FIELD(int32_t)
ENGINE_REFLECT_SCALAR_FIELD(int64_t)
ENGINE_REFLECT_SCALAR_FIELD(float)
ENGINE_REFLECT_SCALAR_FIELD(double)
ENGINE_REFLECT_SCALAR_FIELD(std::string)
ENGINE_REFLECT_SCALAR_FIELD(Vector2)
ENGINE_REFLECT_SCALAR_FIELD(Vector3)
ENGINE_REFLECT_SCALAR_FIELD(Vector4)
ENGINE_REFLECT_SCALAR_FIELD(Quaternion)
ENGINE_REFLECT_SCALAR_FIELD(Color)

#undef ENGINE_REFLECT_SCALAR_FIELD

namespace reflect_detail {

/// The FieldOps of fields of type T, through FieldTraits<T>. The functions are defined below the
/// class, so for the scalar kinds (instantiated once, in FieldTraits.cpp) includers compile none.
template <class T>
struct FieldOpsOf {
    static void toJson(const void* field, Json& out);
    static std::function<void(void*)> parse(const void* field, const Json& json, const ReadOptions& options);
    static Value get(const void* field);
    static void set(void* field, const Value& value);
    static void copy(const void* from, void* to);
    static void remapReferences(void* field, const ReferenceRemap& remap);
    static constexpr FieldOps kOps{&toJson, &parse, &get, &set, &copy, &remapReferences};
};

template <class T>
void FieldOpsOf<T>::toJson(const void* field, Json& out) {
    FieldTraits<T>::toJson(*static_cast<const T*>(field), out);
}

template <class T>
std::function<void(void*)> FieldOpsOf<T>::parse(const void* field, const Json& json, const ReadOptions& options) {
    T value = FieldTraits<T>::fromJson(json, *static_cast<const T*>(field), options);
    return [value = std::move(value)](void* target) { *static_cast<T*>(target) = value; };
}

template <class T>
Value FieldOpsOf<T>::get(const void* field) {
    return FieldTraits<T>::box(*static_cast<const T*>(field));
}

template <class T>
void FieldOpsOf<T>::set(void* field, const Value& value) {
    *static_cast<T*>(field) = FieldTraits<T>::unbox(value);
}

template <class T>
void FieldOpsOf<T>::copy(const void* from, void* to) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

template <class T>
void FieldOpsOf<T>::remapReferences(void* field, const ReferenceRemap& remap) {
    FieldTraits<T>::remap(*static_cast<T*>(field), remap);
}

extern template struct FieldOpsOf<bool>;
extern template struct FieldOpsOf<int32_t>;
extern template struct FieldOpsOf<int64_t>;
extern template struct FieldOpsOf<float>;
extern template struct FieldOpsOf<double>;
extern template struct FieldOpsOf<std::string>;
extern template struct FieldOpsOf<Vector2>;
extern template struct FieldOpsOf<Vector3>;
extern template struct FieldOpsOf<Vector4>;
extern template struct FieldOpsOf<Quaternion>;
extern template struct FieldOpsOf<Color>;

}  // namespace reflect_detail

}  // namespace engine
