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

namespace reflect_detail {

/// A field declared by Cls itself.
template <class Cls, class T>
class MemberAccess final : public FieldAccess {
public:
    explicit MemberAccess(T Cls::* member) : _member(member) {}
    void* field(void* instance) const override { return &(static_cast<Cls*>(instance)->*_member); }

private:
    T Cls::* _member;
};

/// A field Cls inherits from Base: the instance pointer is adjusted from Cls to Base first.
template <class Cls, class Base>
class BaseFieldAccess final : public FieldAccess {
public:
    explicit BaseFieldAccess(const FieldAccess& inBase) : _inBase(inBase) {}
    void* field(void* instance) const override {
        return _inBase.field(static_cast<Base*>(static_cast<Cls*>(instance)));
    }

private:
    const FieldAccess& _inBase;  // owned by Base's TypeInfo, which lives for the run
};

}  // namespace reflect_detail

/// Builds the TypeInfo of `Cls` (derived from `Base`); used by the ENGINE_REFLECT macros. Each
/// field costs one small access class; its conversions are shared by every field of its type.
template <class Cls>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : _type(type) {}

    template <class T>
    TypeBuilder& field(const char* name, T Cls::* member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<T>::kind();
        f.boxable = FieldTraits<T>::kBoxable;
        f.ops = &reflect_detail::FieldOpsOf<T>::kOps;
        _type.addField(std::move(f), std::make_unique<reflect_detail::MemberAccess<Cls, T>>(member));
        return *this;
    }

    /// Copies the base's fields, adjusting the instance pointer from Cls to Base.
    template <class Base>
    void inherit(const TypeInfo& base) {
        for (const FieldInfo& b : base.fields())
            _type.addField(b, std::make_unique<reflect_detail::BaseFieldAccess<Cls, Base>>(*b.access));
    }

private:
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
