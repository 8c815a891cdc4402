/*
 * Holds the run-time side of reflection: field lookup, the type registry and helpers for
 * converting values. A FieldInfo call first asks its FieldAccess for the field's address inside
 * the instance, then hands that address to the FieldOps table shared by fields of the same type.
 * Nested records loop back through toJson and overwriteFromJson, so they follow the same rules as
 * outer objects.
 */
#include "engine/reflect/TypeInfo.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/reflect/Json.h"

namespace engine {

const FieldInfo* TypeInfo::findField(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Walks up the base chain comparing addresses, so it relies on each class having a single
// TypeInfo.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

void TypeInfo::addField(FieldInfo field, std::unique_ptr<const FieldAccess> access) {
    // Take the pointer before the move empties access. The object stays at its heap address when
    // _accesses grows, so this pointer stays valid. For an inherited field it replaces the base's
    // access, which expects a base pointer.
    field.access = access.get();
    _accesses.push_back(std::move(access));
    _fields.push_back(std::move(field));
}

namespace {

void* fieldIn(const FieldAccess* access, const void* instance) { return access->field(const_cast<void*>(instance)); }

}  // namespace

void FieldInfo::toJson(const void* instance, Json& out) const { ops->toJson(fieldIn(access, instance), out); }

std::function<void(void*)> FieldInfo::parse(const void* instance, const Json& json, const ReadOptions& options) const {
    auto store = ops->parse(fieldIn(access, instance), json, options);
    // Captures the access, not the instance, so the address is worked out afresh for whichever
    // target the step is run on.
    return [a = access, store = std::move(store)](void* target) { store(a->field(target)); };
}

Value FieldInfo::get(const void* instance) const { return ops->get(fieldIn(access, instance)); }

void FieldInfo::set(void* instance, const Value& value) const { ops->set(access->field(instance), value); }

void FieldInfo::copy(const void* from, void* to) const { ops->copy(fieldIn(access, from), access->field(to)); }

void FieldInfo::remapReferences(void* instance, const ReferenceRemap& remap) const {
    ops->remapReferences(access->field(instance), remap);
}

namespace {

struct Registry {
    // The transparent std::less<> lets find() search with a string_view without building a string.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

// Never destroyed: reflected types are used until the very end of the program.
Registry& registry() {
    // Created on first use, because classes register during static initialisation, whose order
    // across source files is not fixed.
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

void TypeRegistry::add(const TypeInfo& type) {
    Registry& r = registry();
    auto [it, inserted] = r.byName.emplace(type.name(), &type);
    // emplace keeps the first type under a name. Adding the same C++ class again is silent; a
    // different class is logged and can then be found only by its C++ type.
    if (!inserted && it->second->cppType() != type.cppType())
        Log::error("[TypeRegistry] Two classes share the full name '" + type.name() + "'");
    r.byType[type.cppType()] = &type;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> types;
    // The map is sorted, so the result is in name order, not registration order.
    for (auto& [name, type] : registry().byName) types.push_back(type);
    return types;
}

namespace reflect_detail {

std::string jsonKindName(const Json& json) {
    // Tested apart because type_name() says "number" for integers and floats alike.
    if (json.is_number_integer() || json.is_number_unsigned()) return "integer";
    if (json.is_number_float()) return "number";
    return json.type_name();
}

// Goes through the shortest decimal text that reads back as the same float. A plain cast would
// turn 0.1f into 0.10000000149011612, while this gives the double 0.1. Infinities and NaN skip the
// text step.
double floatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof(text), value);
    if (ec != std::errc()) return static_cast<double>(value);
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}

void mismatch(const char* expected, const Json& json) {
    throw ConversionError(std::string("expected ") + expected + ", got " + jsonKindName(json));
}

void boxMismatch(const char* expected, const Value& value) {
    throw ConversionError(std::string("expected ") + expected + ", got " + valueKindName(value));
}

void structToJson(const TypeInfo& type, const void* instance, Json& out) { out = engine::toJson(type, instance); }

void structOverwrite(const TypeInfo& type, void* instance, const Json& json, const ReadOptions& options) {
    try {
        engine::overwriteFromJson(type, instance, json, options);
    } catch (const FieldError& e) {
        // Nested records report the path as a conversion of the outer field.
        throw ConversionError("member '" + e.field() + "': " + e.reason());
    }
}

void structRemap(const TypeInfo& type, void* instance, const ReferenceRemap& remap) {
    for (const FieldInfo& f : type.fields()) f.remapReferences(instance, remap);
}

}  // namespace reflect_detail

}  // namespace engine
