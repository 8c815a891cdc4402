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
#include "engine/reflect/FieldBasics.h"
#include "engine/reflect/Value.h"

namespace engine {

/// Finds one field inside an instance of the class that declares it (made by TypeBuilder).
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    [[nodiscard]] virtual void* field(void* instance) const = 0;
};

/// What one field type does with a field's storage: one table per type (see FieldTraits.h), so a
/// class's fields share the conversions of their types instead of each compiling its own.
struct FieldOps {
    void (*toJson)(const void* field, Json& out);
    std::function<void(void*)> (*parse)(const void* field, const Json& json, const ReadOptions& options);
    Value (*get)(const void* field);
    void (*set)(void* field, const Value& value);
    void (*copy)(const void* from, void* to);
    void (*remapReferences)(void* field, const ReferenceRemap& remap);
};

/// One field. Instances are passed as `void*` pointing at the class that owns the TypeInfo.
struct FieldInfo {
    std::string name;
    /// What the field holds, for messages ("a 32-bit integer").
    std::string kind;
    bool boxable = true;
    const FieldOps* ops = nullptr;
    /// Owned by the TypeInfo the field belongs to.
    const FieldAccess* access = nullptr;

    /// Writes the field's JSON form into `out`.
    void toJson(const void* instance, Json& out) const;
    /// Converts `json` without touching the instance and returns the step that stores it, so an
    /// object is only changed once every member has converted. Throws ConversionError.
    [[nodiscard]] std::function<void(void*)> parse(const void* instance, const Json& json, const ReadOptions& options) const;
    [[nodiscard]] Value get(const void* instance) const;
    void set(void* instance, const Value& value) const;
    /// Copies the field from one instance to another of the same class (clones).
    void copy(const void* from, void* to) const;
    /// Replaces the references the field holds (clones point them into the copy).
    void remapReferences(void* instance, const ReferenceRemap& remap) const;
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
    void addField(FieldInfo field, std::unique_ptr<const FieldAccess> access);
    void setFactory(std::function<std::unique_ptr<Object>()> factory) { _factory = std::move(factory); }
    void setFromObject(void* (*fromObject)(Object*)) { _fromObject = fromObject; }

private:
    std::string _name;
    std::string _baseName;
    const TypeInfo* _base;
    std::type_index _cppType;
    std::vector<FieldInfo> _fields;
    std::vector<std::unique_ptr<const FieldAccess>> _accesses;
    std::function<std::unique_ptr<Object>()> _factory;
    void* (*_fromObject)(Object*) = nullptr;
};

/// Every reflected class, by full name and by C++ type. Each module adds its classes from its
/// registerTypes() (see ENGINE_REFLECT_DEFINE in ReflectDefine.h).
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

}  // namespace engine
