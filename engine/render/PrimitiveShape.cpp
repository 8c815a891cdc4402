#include "engine/render/PrimitiveShape.h"

#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

/// Meshes and materials shared by the shapes of one engine.
struct PrimitiveShapeCache {
    std::array<std::shared_ptr<Mesh>, 6> meshes;
    std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> materials;

    const std::shared_ptr<Mesh>& mesh(PrimitiveType type) {
        auto& mesh = meshes.at(static_cast<size_t>(type));
        if (!mesh) mesh = Primitives::createMesh(type);
        return mesh;
    }
    const std::shared_ptr<Material>& material(const Color& color) {
        auto& material = materials[{color.r, color.g, color.b, color.a}];
        if (!material) material = std::make_shared<Material>("Shape-Material", color);
        return material;
    }
};

}  // namespace

void PrimitiveShape::awake() {
    auto& cache = Engine::current().service<PrimitiveShapeCache>();
    SceneObject& object = sceneObject();
    MeshFilter* filter = object.getComponent<MeshFilter>();
    if (!filter) filter = &object.addComponent<MeshFilter>();
    MeshRenderer* renderer = object.getComponent<MeshRenderer>();
    if (!renderer) renderer = &object.addComponent<MeshRenderer>();
    filter->setSharedMesh(cache.mesh(shape));
    renderer->setSharedMaterial(cache.material(color));
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::PrimitiveShape)
