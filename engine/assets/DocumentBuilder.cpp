/*
 * Turns JSON object descriptions into scene objects in two passes. build() walks a description
 * depth first, creates each object with its transform, components and children, and records ids in
 * _ids and unread "fields" members in _pending. applyFields() then sets those fields, once every
 * id is known. _pending keeps pointers into the caller's JSON, so that document must stay alive
 * and unchanged between the passes. Faults in the document go through fail(), which adds the file
 * to the object path and field; the caller then removes what was built.
 */
#include "engine/assets/DocumentBuilder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DocumentError.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/Json.h"

namespace engine {

namespace {

// A key outside these sets is refused, so a misspelt member stops the build instead of being
// ignored. A new member has to be added here as well as to the code that reads it.
const std::set<std::string> kObjectMembers = {"name", "id", "tag", "layer", "active", "transform", "components", "children"};
const std::set<std::string> kTransformMembers = {"type", "position", "rotation", "scale", "fields"};
const std::set<std::string> kComponentMembers = {"type", "id", "enabled", "fields"};

}  // namespace

/// {"ref": "id"} names an object or component of the same document; assets and templates go to
/// the AssetReferenceResolver.
class DocumentBuilder::LocalResolver : public ReferenceResolver {
public:
    explicit LocalResolver(const std::map<std::string, Object*>& ids) : _ids(ids) {}

    // Tries the exact object first, then the scene object it belongs to, then that object's
    // components. A field that wants a component can therefore name just the object's id.
    Object* resolve(const Json& reference, const ObjectFilter& accepts) override {
        if (!reference.is_object() || !reference.contains("ref")) return _assets.resolve(reference, accepts);
        const Json& id = reference.at("ref");
        if (!id.is_string()) throw ConversionError("\"ref\" must be an id string");
        auto it = _ids.find(id.get<std::string>());
        if (it == _ids.end()) throw ConversionError("no object or component with id '" + id.get<std::string>() + "' in this document");
        Object* found = it->second;
        if (accepts(found)) return found;
        // An object's id also stands for its components (and a component's for its object).
        SceneObject* object = dynamic_cast<SceneObject*>(found);
        if (!object)
            if (auto* component = dynamic_cast<Component*>(found)) object = &component->sceneObject();
        // Components are tried in index order, so when two of them fit, the one with the lower
        // index is taken. To reach the other, the document must give it an id of its own.
        if (object) {
            if (accepts(object)) return object;
            for (size_t i = 0; i < object->componentCount(); ++i)
                if (accepts(object->componentAt(i))) return object->componentAt(i);
        }
        throw ConversionError("'" + id.get<std::string>() + "' is not of the referenced kind");
    }

private:
    // Refers to the builder's own map, so a resolver must not outlive its builder.
    const std::map<std::string, Object*>& _ids;
    AssetReferenceResolver _assets;
};

void DocumentBuilder::fail(const std::string& objectPath, const std::string& field, const std::string& reason) const {
    throw DocumentError(_file, objectPath, field, reason);
}

// The empty parent path marks a top-level object, which buildObject records for discard(). Depth
// counts from 1, so 256 levels pass and the 257th is refused.
SceneObject& DocumentBuilder::build(const Json& description, Transform* parent, Scene* scene) {
    return buildObject(description, parent, scene, "", 1);
}

// Until the name is read, errors carry the parent's path. After that they carry the object's own,
// for example "Bot/Arm" for a child "Arm" of "Bot".
SceneObject& DocumentBuilder::buildObject(const Json& description, Transform* parent, Scene* scene,
                                          const std::string& parentPath, int depth) {
    if (!description.is_object()) fail(parentPath, "children", "an object description must be a JSON object");
    if (depth > AssetDatabase::kMaxObjectDepth)
        fail(parentPath, "children",
             "objects nest deeper than " + std::to_string(AssetDatabase::kMaxObjectDepth) + " levels");
    std::string name = "GameObject";
    if (auto it = description.find("name"); it != description.end()) {
        if (!it->is_string()) fail(parentPath, "name", "the name must be a string");
        name = boundedText(*it, parentPath, "name");
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Checked before the object is created, so a bad key leaves nothing of this object to undo.
    for (auto it = description.begin(); it != description.end(); ++it)
        if (!kObjectMembers.count(it.key())) fail(path, it.key(), "unknown member of an object");

    const Json* transformDescription = nullptr;
    if (auto it = description.find("transform"); it != description.end()) {
        if (!it->is_object()) fail(path, "transform", "the transform must be a JSON object");
        transformDescription = &*it;
    }
    // The transform is made first because its class is settled when the object is created. The
    // scene is passed on only for an object without a parent.
    SceneObject& object = SceneObject::createWithTransform(name, makeTransform(transformDescription, path), parent,
                                                           parent ? nullptr : scene);
    // From here on the object is in the scene; discard() removes it if the build fails.
    if (parentPath.empty()) _roots.emplace_back(&object);
    registerId(description, object, path);
    if (auto it = description.find("tag"); it != description.end()) {
        if (!it->is_string()) fail(path, "tag", "the tag must be a string");
        object.setTag(boundedText(*it, path, "tag"));
    }
    if (auto it = description.find("layer"); it != description.end()) {
        // The range is tested on 64 bits before narrowing to int; otherwise 4294967296 could turn
        // into layer 0. A value written as 3.0 is a float to the parser and is refused.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            fail(path, "layer", "the layer must be an integer from 0 to 31");
        object.setLayer(it->get<int>());
    }
    if (transformDescription) placeTransform(object.transform(), *transformDescription, path);

    if (auto it = description.find("components"); it != description.end()) {
        if (!it->is_array()) fail(path, "components", "components must be a list");
        for (const Json& component : *it) addComponent(object, component, path);
    }
    if (auto it = description.find("children"); it != description.end()) {
        if (!it->is_array()) fail(path, "children", "children must be a list");
        for (const Json& child : *it) buildObject(child, &object.transform(), scene, path, depth + 1);
    }
    if (auto it = description.find("active"); it != description.end()) {
        if (!it->is_boolean()) fail(path, "active", "the active flag must be true or false");
        object.setActive(it->get<bool>());
    }
    return object;
}

// Without a "type" the object gets a plain Transform. The other members are left to
// placeTransform, which runs once the object exists.
std::unique_ptr<Transform> DocumentBuilder::makeTransform(const Json* description, const std::string& objectPath) {
    if (!description || !description->contains("type")) return std::make_unique<Transform>();
    const Json& typeName = description->at("type");
    if (!typeName.is_string()) fail(objectPath, "transform.type", "the type must be a class name");
    const TypeInfo* type = TypeRegistry::find(typeName.get<std::string>());
    if (!type) fail(objectPath, "transform.type", "unknown class '" + typeName.get<std::string>() + "'");
    std::unique_ptr<Object> made = type->create();
    // The class is checked while the unique_ptr still owns the instance, so a wrong class is freed
    // when fail() throws.
    if (!dynamic_cast<Transform*>(made.get()))
        fail(objectPath, "transform.type", "class '" + type->name() + "' is not a transform");
    return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
}

// Members that are absent leave the transform as it was created. Values are local to the parent,
// and rotation is read as Euler angles.
void DocumentBuilder::placeTransform(Transform& transform, const Json& description, const std::string& objectPath) {
    for (auto it = description.begin(); it != description.end(); ++it)
        if (!kTransformMembers.count(it.key())) fail(objectPath, "transform." + it.key(), "unknown member of a transform");
    // Rethrows a conversion failure as a DocumentError naming the member, such as
    // "transform.scale". fail() does not return, so the lambda needs no value after the catch.
    auto vector = [&](const char* key, const Vector3& start) {
        try {
            return FieldTraits<Vector3>::fromJson(description.at(key), start, {});
        } catch (const ConversionError& e) {
            fail(objectPath, std::string("transform.") + key, e.what());
        }
    };
    if (description.contains("position")) transform.setLocalPosition(vector("position", transform.localPosition()));
    if (description.contains("rotation")) transform.setLocalEulerAngles(vector("rotation", Vector3(0.0f)));
    if (description.contains("scale")) transform.setLocalScale(vector("scale", transform.localScale()));
    if (auto fields = description.find("fields"); fields != description.end()) {
        const TypeInfo* type = TypeRegistry::typeOf(transform);
        if (!type) fail(objectPath, "transform.fields", "this transform declares no fields");
        // Queued like component fields, because a transform's fields may also hold references to
        // objects not yet built.
        _pending.push_back({&transform, type, &*fields, objectPath});
    }
}

// Checks the description, creates the component, attaches it and queues its fields. The class name
// is read first so that later errors can be prefixed with it.
void DocumentBuilder::addComponent(SceneObject& object, const Json& description, const std::string& objectPath) {
    if (!description.is_object()) fail(objectPath, "components", "a component must be a JSON object");
    auto typeMember = description.find("type");
    if (typeMember == description.end() || !typeMember->is_string())
        fail(objectPath, "components.type", "a component names its class in \"type\"");
    const std::string typeName = typeMember->get<std::string>();
    for (auto it = description.begin(); it != description.end(); ++it)
        if (!kComponentMembers.count(it.key())) fail(objectPath, typeName + "." + it.key(), "unknown member of a component");
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (!type) fail(objectPath, typeName, "unknown component type '" + typeName + "'");
    std::unique_ptr<Object> made = type->create();
    // A Transform is a Component too, but is refused here: an object gets its transform through
    // the "transform" member.
    if (!dynamic_cast<Component*>(made.get()) || dynamic_cast<Transform*>(made.get()))
        fail(objectPath, typeName, "class '" + typeName + "' is not a component that documents can create");
    std::unique_ptr<Component> owned(static_cast<Component*>(made.release()));
    // Set before the component is attached, so it joins the object with its flag already in place.
    if (auto it = description.find("enabled"); it != description.end()) {
        if (!it->is_boolean()) fail(objectPath, typeName + ".enabled", "the enabled flag must be true or false");
        owned->setEnabled(it->get<bool>());
    }
    // The object owns the component from here on. If registerId fails next, the component goes
    // away with its object.
    Component& component = object.addComponent(std::move(owned));
    registerId(description, component, objectPath);
    if (auto fields = description.find("fields"); fields != description.end())
        _pending.push_back({&component, type, &*fields, objectPath});
}

// Callers check is_string() first, since get_ref throws a JSON library error for other types. The
// limit counts bytes, not characters: 1024 bytes pass and 1025 are refused.
std::string DocumentBuilder::boundedText(const Json& text, const std::string& objectPath, const char* field) const {
    const auto& value = text.get_ref<const std::string&>();
    if (value.size() > AssetDatabase::kMaxNameBytes)
        fail(objectPath, field,
             "the " + std::string(field) + " holds " + std::to_string(value.size()) + " bytes, more than the " +
                 std::to_string(AssetDatabase::kMaxNameBytes) + " it may hold");
    return value;
}

// A Ref reads null once its object is gone, hence the test. _ids and _pending are not cleared and
// still point at the destroyed objects, so applyFields() must not be called afterwards.
void DocumentBuilder::discard() {
    for (auto& root : _roots)
        if (root) Object::destroyImmediate(root.get());
    _roots.clear();
}

// Objects and components share one set of ids, so a component cannot reuse its object's id.
// emplace keeps the first entry and reports the duplicate through its second value.
void DocumentBuilder::registerId(const Json& description, Object& object, const std::string& objectPath) {
    auto it = description.find("id");
    if (it == description.end()) return;
    if (!it->is_string()) fail(objectPath, "id", "an id must be a string");
    if (!_ids.emplace(boundedText(*it, objectPath, "id"), &object).second)
        fail(objectPath, "id", "the id '" + it->get<std::string>() + "' is used twice");
}

// Runs after the last build() call, in the order the fields were queued: an object's transform,
// its components, then its children.
void DocumentBuilder::applyFields() {
    LocalResolver resolver(_ids);
    for (const PendingFields& p : _pending) {
        try {
            overwriteFromJson(*p.type, p.type->instanceOf(p.component), *p.fields,
                              {.unknownMembersAreErrors = true, .resolver = &resolver});
        } catch (const FieldError& e) {
            // FieldError is handled before the broader EngineError to keep the field's name in the
            // message, as in "Type.field". The handler below can name only the type.
            fail(p.objectPath, p.type->name() + "." + e.field(), e.reason());
        } catch (const EngineError& e) {
            fail(p.objectPath, p.type->name(), e.what());
        }
    }
}

}  // namespace engine
