#pragma once
// Builds scene objects from their JSON descriptions (internal to the assets module).

#include <map>
#include <string>
#include <vector>

#include "engine/reflect/FieldBasics.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class DocumentBuilder {
public:
    explicit DocumentBuilder(std::string file) : _file(std::move(file)) {}

    /// First pass: creates the object, its components and its children, with no field values
    /// yet, so that references may point forward. Throws DocumentError.
    SceneObject& build(const Json& description, Transform* parent, Scene* scene);
    /// Second pass: sets every component's fields and resolves their references.
    void applyFields();
    /// Destroys every top-level object built so far (after a failure, before any lifecycle call).
    void discard();

private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        std::string objectPath;
    };
    class LocalResolver;

    SceneObject& buildObject(const Json& description, Transform* parent, Scene* scene, const std::string& parentPath,
                             int depth);
    std::unique_ptr<Transform> makeTransform(const Json* description, const std::string& objectPath);
    void placeTransform(Transform& transform, const Json& description, const std::string& objectPath);
    void addComponent(SceneObject& object, const Json& description, const std::string& objectPath);
    void registerId(const Json& description, Object& object, const std::string& objectPath);
    /// The string, refused when longer than AssetDatabase::kMaxNameBytes.
    [[nodiscard]] std::string boundedText(const Json& text, const std::string& objectPath, const char* field) const;
    [[noreturn]] void fail(const std::string& objectPath, const std::string& field, const std::string& reason) const;

    std::string _file;
    std::vector<PendingFields> _pending;
    std::map<std::string, Object*> _ids;
    std::vector<Ref<SceneObject>> _roots;
};

}  // namespace engine
