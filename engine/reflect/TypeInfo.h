#pragma once
// The reflected description of a class: its full name, its base and its fields in declaration
// order (base class first), and the registry of reflected classes by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object/Object.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/Value.h"

namespace engine {

/// One field. Instances are passed as `void*` pointing at the class that owns the TypeInfo.
struct FieldInfo {
    std::string name;
    /// What the field holds, for messages ("a 32-bit integer").
    std::string kind;
    bool boxable = true;
    std::function<Json(const void* instance)> toJson;
    /// Converts `json` without touching the instance and returns the step that stores it, so an
    /// object is only changed once every member has converted. Throws ConversionError.
    std::function<std::function<void(void*)>(const void* instance, const Json& json, const ReadOptions&)> parse;
    std::function<Value(const void* instance)> get;
    std::function<void(void* instance, const Value& value)> set;
    /// Copies the field from one instance to another of the same class (clones).
    std::function<void(const void* from, void* to)> copy;
    /// Replaces the references the field holds (clones point them into the copy).
    std::function<void(void* instance, const ReferenceRemap& remap)> remapReferences;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base, std::string baseName, std::type_index cppType)
        : _name(std::move(name)), _baseName(std::move(baseName)), _base(base), _cppType(cppType) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    /// The full class name as the system knows it ("DataSO", "VexloCore.GunSO", "V101").
    [[nodiscard]] const std::string& name() const { return _name; }
    /// The reflected base, or null when the base declares no fields (engine::Component, say).
    [[nodiscard]] const TypeInfo* base() const { return _base; }
    /// The base's full name when reflected, else its C++ name.
    [[nodiscard]] const std::string& baseName() const { return _baseName; }
    [[nodiscard]] std::type_index cppType() const { return _cppType; }
    /// Every field, the base's first, in declaration order.
    [[nodiscard]] const std::vector<FieldInfo>& fields() const { return _fields; }
    /// Exact, case-sensitive; null when there is no such field.
    [[nodiscard]] const FieldInfo* findField(std::string_view name) const;
    /// True for this type and every type derived from it.
    [[nodiscard]] bool isA(const TypeInfo& other) const;

    /// Creates a default-constructed instance; null when the class is abstract, has no default
    /// constructor or does not derive from engine::Object.
    [[nodiscard]] std::unique_ptr<Object> create() const { return _factory ? _factory() : nullptr; }
    [[nodiscard]] bool canCreate() const { return static_cast<bool>(_factory); }
    /// The instance pointer this TypeInfo expects for `object`, or null when it is not of this type.
    [[nodiscard]] void* instanceOf(Object* object) const { return _fromObject ? _fromObject(object) : nullptr; }
    [[nodiscard]] const void* instanceOf(const Object* object) const {
        return instanceOf(const_cast<Object*>(object));
    }

    // Filled by TypeBuilder.
    void addField(FieldInfo field);
    void setFactory(std::function<std::unique_ptr<Object>()> factory) { _factory = std::move(factory); }
    void setFromObject(void* (*fromObject)(Object*)) { _fromObject = fromObject; }

private:
    std::string _name;
    std::string _baseName;
    const TypeInfo* _base;
    std::type_index _cppType;
    std::vector<FieldInfo> _fields;
    std::function<std::unique_ptr<Object>()> _factory;
    void* (*_fromObject)(Object*) = nullptr;
};

/// Every reflected class, by full name and by C++ type. Classes declared with ENGINE_REFLECT
/// register themselves when their header is part of the program.
class TypeRegistry {
public:
    static void add(const TypeInfo& type);
    /// Null when no class of that name is registered.
    [[nodiscard]] static const TypeInfo* find(std::string_view name);
    [[nodiscard]] static const TypeInfo* find(std::type_index type);
    /// The reflected type of the object's concrete class, or null when that class declares none.
    [[nodiscard]] static const TypeInfo* typeOf(const Object& object) { return find(std::type_index(typeid(object))); }
    [[nodiscard]] static std::vector<const TypeInfo*> all();
};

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
        f.toJson = [member](const void* p) { return Traits::toJson(static_cast<const Cls*>(p)->*member); };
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
            f.toJson = [g = b.toJson](const void* p) { return g(up<Base>(p)); };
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
