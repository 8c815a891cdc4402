/*
 * Converts reflected objects to and from JSON and reaches single fields by name, looping over or
 * searching a TypeInfo's fields and leaving each conversion to the FieldInfo. The text functions
 * wrap the Json ones. A ConversionError from a field leaves here as a FieldError carrying that
 * field's name. The instance pointer must already be the one the TypeInfo expects, since it
 * arrives as void* and nothing here can check it.
 */
#include "engine/reflect/Json.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

Json toJson(const TypeInfo& type, const void* instance) {
    Json object = Json::object();
    // Indexing inserts a null member under the field's name, which the field then fills in place.
    for (const FieldInfo& f : type.fields()) f.toJson(instance, object[f.name]);
    return object;
}

std::string toJsonText(const TypeInfo& type, const void* instance) { return toJson(type, instance).dump(); }

void overwriteFromJson(const TypeInfo& type, void* instance, const Json& json, const ReadOptions& options) {
    if (!json.is_object()) throw EngineError("JSON text of " + type.name() + " is not an object");
    // Convert everything first so that a bad member leaves the object as it was.
    std::vector<std::function<void(void*)>> stores;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* field = type.findField(it.key());
        if (!field) {
            if (options.unknownMembersAreErrors) throw FieldError(it.key(), "no such field on " + type.name());
            continue;
        }
        try {
            stores.push_back(field->parse(instance, it.value(), options));
        } catch (const ConversionError& e) {
            throw FieldError(field->name, e.what());
        }
    }
    // Reached only when no member threw: if damage converts but fireRate is a string, damage keeps
    // its old value too.
    for (auto& store : stores) store(instance);
}

void overwriteFromJsonText(const TypeInfo& type, void* instance, std::string_view text, const ReadOptions& options) {
    // The false turns off parse exceptions, so bad text comes back as a discarded value for the
    // next line to test.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) throw EngineError("JSON text of " + type.name() + " does not parse");
    overwriteFromJson(type, instance, json, options);
}

Value getField(const TypeInfo& type, const void* instance, std::string_view name) {
    const FieldInfo* field = type.findField(name);
    if (!field) throw FieldError(std::string(name), "no such field on " + type.name());
    try {
        return field->get(instance);
    } catch (const ConversionError& e) {
        throw FieldError(field->name, e.what());
    }
}

void setField(const TypeInfo& type, void* instance, std::string_view name, const Value& value) {
    const FieldInfo* field = type.findField(name);
    if (!field) throw FieldError(std::string(name), "no such field on " + type.name());
    try {
        field->set(instance, value);
    } catch (const ConversionError& e) {
        throw FieldError(field->name, e.what());
    }
}

}  // namespace engine
