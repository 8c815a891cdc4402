#pragma once
// Building scene objects from templates and scene documents, and cloning live objects. Each call
// builds everything under a DeferredLifecycle, resolves the references, then the components get
// awake and onEnable object by object in document order; `start` follows at the next update.

#include <optional>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

struct InstantiateOptions {
    /// World position of the new root; the authored (or original) one when absent.
    std::optional<Vector3> position;
    /// World rotation of the new root; the authored (or original) one when absent.
    std::optional<Quaternion> rotation;
    /// The new root becomes the last child of `parent`; null puts it at the root of the active scene.
    Transform* parent = nullptr;
};

/// Builds the template's objects; the root keeps its authored name. DocumentError for a bad
/// template, and then nothing of it stays in the scene.
SceneObject& instantiate(const Prefab& prefab, const InstantiateOptions& options = {});
inline SceneObject& instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent = nullptr) {
    return instantiate(prefab, {.position = position, .rotation = rotation, .parent = parent});
}

/// Copies a live object with its children, components and reflected field values; references
/// into the copied hierarchy point at the copy. EngineError when a component's class declares
/// no reflection (it cannot be created), and then nothing of the copy stays.
SceneObject& clone(const SceneObject& original, const InstantiateOptions& options = {});

/// Loads a "*.scene.json" document into a new loaded scene named by the document. The first
/// loaded scene becomes the active one; otherwise the active scene is unchanged. DocumentError
/// for a bad document, and then the new scene is unloaded again.
Scene& loadScene(const std::string& path);

/// The first half of loadScene: reads the document and checks its outline (a "name" string and
/// an "objects" list, nothing else). Touches no scene object, so it may run on a worker thread.
/// DocumentError for a missing or bad document.
[[nodiscard]] Json readSceneDocument(const std::string& path);
/// The second half: builds a document that readSceneDocument returned into a new loaded scene.
Scene& buildScene(const std::string& path, const Json& document);
/// The scene name a document gives (its "name", else the file name without ".scene.json").
[[nodiscard]] std::string sceneNameOf(const std::string& path, const Json& document);

}  // namespace engine
