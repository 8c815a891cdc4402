/*
 * Creates objects from templates, from existing objects and from scene documents. instantiate()
 * and buildScene() run both passes of DocumentBuilder, while clone() copies a live tree through
 * its reflected fields and then points references within the tree at the copies. All three hold a
 * DeferredLifecycle on the current world while they build, and on an exception they remove the
 * partial result and rethrow. loadScene() joins the reading and building steps.
 */
#include "engine/assets/Instantiate.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DocumentBuilder.h"
#include "engine/assets/DocumentError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

void place(SceneObject& root, const InstantiateOptions& options) {
    if (options.position) root.transform().setPosition(*options.position);
    if (options.rotation) root.transform().setRotation(*options.rotation);
}

// Shared by the whole recursion. `copies` maps each original object, transform and component to
// its copy; `reflected` lists the copies whose references still need remapping.
struct CloneState {
    Ref<SceneObject> root;  // set as soon as it exists, so a failure can remove it
    std::map<const Object*, Object*> copies;
    std::vector<std::pair<const TypeInfo*, Component*>> reflected;
};

// A component that cannot be recreated fails the whole clone instead of being left out silently.
const TypeInfo& creatableType(const Component& component) {
    const TypeInfo* type = TypeRegistry::typeOf(component);
    if (!type || !type->canCreate())
        throw EngineError("Cannot clone '" + component.toString() + "': its class declares no reflection");
    return *type;
}

// Copied references still point at the originals; clone() corrects them through `reflected` once
// the whole tree exists.
void copyFields(const TypeInfo& type, const Component& from, Component& to, CloneState& state) {
    for (const FieldInfo& f : type.fields()) f.copy(type.instanceOf(&from), type.instanceOf(&to));
    state.reflected.emplace_back(&type, &to);
}

SceneObject& cloneObject(const SceneObject& original, Transform* parent, CloneState& state) {
    const Transform& sourceTransform = original.transform();
    std::unique_ptr<Transform> transform;
    // Unlike other components, a transform whose class cannot be created is replaced by a plain
    // Transform, and only its placement is carried over.
    const TypeInfo* transformType = TypeRegistry::typeOf(sourceTransform);
    if (transformType && transformType->canCreate())
        transform.reset(static_cast<Transform*>(transformType->create().release()));
    else
        transform = std::make_unique<Transform>();
    SceneObject& copy = SceneObject::createWithTransform(original.name(), std::move(transform), parent, nullptr);
    // Only the outermost call finds this unset, so it stays the top of the copied tree.
    if (!state.root) state.root = &copy;
    state.copies[&original] = &copy;
    state.copies[&sourceTransform] = &copy.transform();
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    copy.transform().setLocalPosition(sourceTransform.localPosition());
    copy.transform().setLocalRotation(sourceTransform.localRotation());
    copy.transform().setLocalScale(sourceTransform.localScale());
    if (transformType && transformType->canCreate()) copyFields(*transformType, sourceTransform, copy.transform(), state);

    // Starts at 1 because component 0 is the transform, which was copied above.
    for (size_t i = 1; i < original.componentCount(); ++i) {
        const Component& component = *original.componentAt(i);
        const TypeInfo& type = creatableType(component);
        std::unique_ptr<Component> made(static_cast<Component*>(type.create().release()));
        made->setEnabled(component.enabled());
        Component& added = copy.addComponent(std::move(made));
        state.copies[&component] = &added;
        copyFields(type, component, added, state);
    }
    for (size_t i = 0; i < original.childCount(); ++i) cloneObject(*original.childAt(i), &copy.transform(), state);
    copy.setActive(original.activeSelf());
    return copy;
}

}  // namespace

SceneObject& instantiate(const Prefab& prefab, const InstantiateOptions& options) {
    // Declared outside the try block, so it is still in force while the handler discards a failed
    // build.
    DeferredLifecycle deferred(World::current());
    DocumentBuilder builder(prefab.path());
    try {
        SceneObject& root = builder.build(prefab.root(), options.parent, nullptr);
        builder.applyFields();
        // Placed last, so the options win over whatever the template's transform and fields set.
        place(root, options);
        return root;
    } catch (...) {
        builder.discard();
        throw;
    }
}

SceneObject& clone(const SceneObject& original, const InstantiateOptions& options) {
    World& world = World::current();
    DeferredLifecycle deferred(world);
    CloneState state;
    try {
        SceneObject* root = &cloneObject(original, options.parent, state);
        // Null and objects outside the cloned tree are not in the map and come back unchanged, so
        // the copy shares those outside targets with the original.
        auto remap = [&](Object* o) -> Object* {
            auto it = state.copies.find(o);
            return it == state.copies.end() ? o : it->second;
        };
        for (auto& [type, component] : state.reflected)
            for (const FieldInfo& f : type->fields()) f.remapReferences(type->instanceOf(component), remap);
        // cloneObject copied local values, which lose the effect of the original's parent. An
        // original at local x 1 under an unrotated, unscaled parent at x 5 gives a parentless copy
        // at x 6, not 1.
        if (!options.parent && !options.position) root->transform().setPosition(original.transform().position());
        if (!options.parent && !options.rotation) root->transform().setRotation(original.transform().rotation());
        place(*root, options);
        return *root;
    } catch (...) {
        if (state.root) Object::destroyImmediate(state.root.get());
        throw;
    }
}

// Checks only the top level; the entries of "objects" are checked when DocumentBuilder reads them.
Json readSceneDocument(const std::string& path) {
    const std::string file = AssetDatabase::normalize(path);
    Json document = AssetDatabase::readDocument(file);
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "name" && it.key() != "objects") throw DocumentError(file, "", it.key(), "unknown member of a scene");
    if (auto it = document.find("name"); it != document.end() && !it->is_string())
        throw DocumentError(file, "", "name", "the scene name must be a string");
    if (auto it = document.find("objects"); it != document.end() && !it->is_array())
        throw DocumentError(file, "", "objects", "objects must be a list");
    return document;
}

// The document's own name wins. Otherwise "scenes/Level.scene.json" gives "Level", and a file name
// no longer than the suffix is kept whole.
std::string sceneNameOf(const std::string& path, const Json& document) {
    if (auto it = document.find("name"); it != document.end() && it->is_string()) return it->get<std::string>();
    std::string name = std::filesystem::path(AssetDatabase::normalize(path)).filename().string();
    if (const std::string suffix = AssetDatabase::kSceneSuffix; name.size() > suffix.size()) name.resize(name.size() - suffix.size());
    return name;
}

Scene& buildScene(const std::string& path, const Json& document) {
    const std::string file = AssetDatabase::normalize(path);
    // A scene without "objects" is built empty. The list is const like the document, so the
    // conditional below can yield a reference.
    static const Json kNoObjects = Json::array();
    const auto found = document.find("objects");
    const Json& objects = found != document.end() ? *found : kNoObjects;  // never a copy of the tree
    World& world = World::current();
    Scene& scene = world.createScene(sceneNameOf(file, document));
    scene.setPath(file);
    {
        // The enclosing block ends the deferral when the objects are complete, before the scene is
        // returned.
        DeferredLifecycle deferred(world);
        try {
            DocumentBuilder builder(file);
            // One builder serves all top-level objects, so ids must be unique across the scene and
            // references can cross between them.
            for (const Json& object : objects) builder.build(object, nullptr, &scene);
            builder.applyFields();
        } catch (...) {
            // The roots must be forgotten first, while the scene still holds them. Unloading then
            // takes the place of the builder's discard().
            for (SceneObject* root : scene.rootObjects()) world.forgetDeferred(*root);
            world.unloadScene(scene);
            throw;
        }
    }
    return scene;
}

Scene& loadScene(const std::string& path) { return buildScene(path, readSceneDocument(path)); }

}  // namespace engine
