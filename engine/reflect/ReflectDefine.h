#pragma once
// The definition side of reflection: what ENGINE_REFLECT_DEFINE expands to. Include this only in
// the source file that defines a reflected class (it brings the conversions of every field kind);
// headers include Reflect.h, which declares.

#include <memory>
#include <string>
#include <typeindex>

#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

/// Builds the TypeInfo of `Cls` (derived from `Base`); used by the ENGINE_REFLECT macros.
template <class Cls>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : _type(type) {}

    template <class T>
    TypeBuilder& field(const char* name, T Cls::* member) {
        using Traits = FieldTraits<T>;
        FieldInfo f;
        f.name = name;
        f.kind = Traits::kind();
        f.boxable = Traits::kBoxable;
        f.toJson = [member](const void* p, Json& out) { Traits::toJson(static_cast<const Cls*>(p)->*member, out); };
        f.parse = [member](const void* p, const Json& json, const ReadOptions& options) -> std::function<void(void*)> {
            T value = Traits::fromJson(json, static_cast<const Cls*>(p)->*member, options);
            return [member, value = std::move(value)](void* target) { static_cast<Cls*>(target)->*member = value; };
        };
        f.get = [member](const void* p) { return Traits::box(static_cast<const Cls*>(p)->*member); };
        f.set = [member](void* p, const Value& v) { static_cast<Cls*>(p)->*member = Traits::unbox(v); };
        f.copy = [member](const void* from, void* to) {
            static_cast<Cls*>(to)->*member = static_cast<const Cls*>(from)->*member;
        };
        f.remapReferences = [member](void* p, const ReferenceRemap& remap) { Traits::remap(static_cast<Cls*>(p)->*member, remap); };
        _type.addField(std::move(f));
        return *this;
    }

    /// Copies the base's fields, adjusting the instance pointer from Cls to Base.
    template <class Base>
    void inherit(const TypeInfo& base) {
        for (const FieldInfo& b : base.fields()) {
            FieldInfo f = b;
            f.toJson = [g = b.toJson](const void* p, Json& out) { g(up<Base>(p), out); };
            f.parse = [g = b.parse](const void* p, const Json& json, const ReadOptions& options) -> std::function<void(void*)> {
                auto store = g(up<Base>(p), json, options);
                return [store = std::move(store)](void* target) { store(up<Base>(target)); };
            };
            f.get = [g = b.get](const void* p) { return g(up<Base>(p)); };
            f.set = [g = b.set](void* p, const Value& v) { g(up<Base>(p), v); };
            f.copy = [g = b.copy](const void* from, void* to) { g(up<Base>(from), up<Base>(to)); };
            f.remapReferences = [g = b.remapReferences](void* p, const ReferenceRemap& remap) { g(up<Base>(p), remap); };
            _type.addField(std::move(f));
        }
    }

private:
    template <class Base>
    static const void* up(const void* p) {
        return static_cast<const Base*>(static_cast<const Cls*>(p));
    }
    template <class Base>
    static void* up(void* p) {
        return static_cast<Base*>(static_cast<Cls*>(p));
    }
    TypeInfo& _type;
};

namespace reflect_detail {

template <class T>
concept HasStaticType = requires { { T::staticType() } -> std::same_as<const TypeInfo&>; };

/// Creates the TypeInfo once; `declare` adds Cls's own fields after the base's.
template <class Cls, class Base, class Declare>
const TypeInfo& buildType(const char* name, Declare&& declare) {
    const TypeInfo* base = nullptr;
    std::string baseName;
    if constexpr (HasStaticType<Base>) {
        base = &Base::staticType();
        baseName = base->name();
    } else if constexpr (!std::is_void_v<Base>) {
        baseName = fullTypeName<Base>();
    }
    auto* type = new TypeInfo(name, base, baseName, std::type_index(typeid(Cls)));  // lives for the run
    TypeBuilder<Cls> builder(*type);
    if constexpr (HasStaticType<Base>) builder.template inherit<Base>(*base);
    declare(builder);
    if constexpr (std::is_base_of_v<Object, Cls>) {
        type->setFromObject([](Object* o) -> void* { return dynamic_cast<Cls*>(o); });
        if constexpr (std::is_default_constructible_v<Cls> && !std::is_abstract_v<Cls>)
            type->setFactory([] { return std::unique_ptr<Object>(std::make_unique<Cls>()); });
    }
    return *type;
}

/// Registers Cls at start-up (a static member of every reflected class).
template <class Cls>
struct AutoRegister {
    AutoRegister() { TypeRegistry::add(Cls::staticType()); }
};

}  // namespace reflect_detail

}  // namespace engine

namespace engine {

/// Registers a class that declares no fields and whose header cannot carry ENGINE_REFLECT (one
/// owned by another module), so documents can create it by `fullName`. Returns its TypeInfo.
template <class Cls, class Base = void>
const TypeInfo& registerType(const char* fullName) {
    if (const TypeInfo* known = TypeRegistry::find(std::type_index(typeid(Cls)))) return *known;
    const TypeInfo& type = reflect_detail::buildType<Cls, Base>(fullName, [](TypeBuilder<Cls>&) {});
    TypeRegistry::add(type);
    return type;
}

}  // namespace engine

#define ENGINE_REFLECT_CONCAT2(a, b) a##b
#define ENGINE_REFLECT_CONCAT(a, b) ENGINE_REFLECT_CONCAT2(a, b)

#define ENGINE_REFLECT_DEFINE_BODY(Cls)                                                              \
    const ::engine::TypeInfo& Cls::staticType() {                                                   \
        static const ::engine::TypeInfo& type =                                                      \
            ::engine::reflect_detail::buildType<Cls, typename Cls::ReflectedBase>(                   \
                Cls::reflectedFullName(), [](::engine::TypeBuilder<Cls>& builder) { Cls::reflectFields(builder); }); \
        return type;                                                                                \
    }

/// Defines the TypeInfo of a class declared with ENGINE_REFLECT or ENGINE_REFLECT_STRUCT and
/// registers it when the program starts. Once per class, at namespace scope of a source file;
/// `Cls` may be qualified (game::GunSO).
#define ENGINE_REFLECT_DEFINE(Cls)                                                                   \
    ENGINE_REFLECT_DEFINE_BODY(Cls)                                                                 \
    namespace {                                                                                     \
    const ::engine::reflect_detail::AutoRegister<Cls> ENGINE_REFLECT_CONCAT(reflectedRegistration, __LINE__){}; \
    }

/// The same for one instance of a reflected class template: ENGINE_REFLECT_DEFINE_TEMPLATE(Menu<Kind>).
#define ENGINE_REFLECT_DEFINE_TEMPLATE(...)                                                          \
    template <>                                                                                     \
    ENGINE_REFLECT_DEFINE_BODY(__VA_ARGS__)                                                         \
    namespace {                                                                                     \
    const ::engine::reflect_detail::AutoRegister<__VA_ARGS__> ENGINE_REFLECT_CONCAT(reflectedRegistration, __LINE__){}; \
    }
