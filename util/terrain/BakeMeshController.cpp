/*
 * Finds a skinned mesh and a mesh collider among the children, then creates a helper object whose
 * mesh receives the pose. Each update bakes into that mesh and passes it to the collider, so
 * updates depend on the references gathered at start.
 */
#include "util/terrain/BakeMeshController.h"

#include "engine/base/Log.h"
#include "engine/physics/PrimitiveObject.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/MeshRenderer.h"

void BakeMeshController::start() {
    _meshCollider = sceneObject().getComponentInChildren<engine::MeshCollider>();
    _renderer = sceneObject().getComponentInChildren<engine::SkinnedMeshRenderer>();
    if (!_meshCollider || !_renderer) {
        engine::Log::warning("[BakeMeshController::start] " + toString() +
                             " needs a mesh collider and a skinned mesh renderer among its children.");
        // At least one reference is null here, so the guard in update() turns every later frame
        // into a no-op.
        return;
    }
    engine::SceneObject& baker = engine::createPrimitive(engine::PrimitiveType::Quad);
    baker.setName(kBakerName);
    _skinnedMeshBaker = &baker;
    _meshFilter = baker.getComponent<engine::MeshFilter>();
    _meshFilter->setSharedMesh(_renderer->sharedMesh());
    baker.transform().setParent(&transform());
    // The helper only has to hold a mesh; a renderer left on it could draw that mesh a second
    // time.
    engine::Object::destroy(baker.getComponent<engine::MeshRenderer>());
    engine::Object::destroy(baker.getComponent<engine::BoxCollider>());
}

void BakeMeshController::update() {
    if (!_renderer || !_meshCollider || !_meshFilter) return;
    const auto& baked = _meshFilter->mesh();
    if (!baked) return;
    // Baking precedes the assignment so that the mesh handed over already holds the current pose.
    _renderer->bakeMesh(*baked);
    _meshCollider->setSharedMesh(baked);
}

ENGINE_REFLECT_DEFINE(BakeMeshController)
