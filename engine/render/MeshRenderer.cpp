/*
 * Gives a renderer a private material on demand and works out the world-space box of the mesh held
 * by its object. The box comes from the mesh's stored bounds, so it is only as current as they
 * are.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!_material) {
        _material = std::make_shared<Material>();
        _ownsCopy = true;
    } else if (!_ownsCopy) {
        // Name, colour and texture pointer are carried over; the texture itself stays shared with
        // the source material.
        auto copy = std::make_shared<Material>(_material->name(), _material->color());
        copy->setMainTexture(_material->mainTexture());
        _material = std::move(copy);
        _ownsCopy = true;
    }
    return _material;
}

Bounds MeshRenderer::bounds() const {
    const auto* filter = sceneObject().getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds(transform().position(), Vector3(0.0f));
    return transformBounds(filter->sharedMesh()->bounds(), transform().localToWorldMatrix());
}

Bounds transformBounds(const Bounds& local, const Matrix4& localToWorld) {
    Bounds result;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 gives +x, -y, +z. Under rotation two
        // opposite corners would not be enough to enclose the box.
        const Vector3 corner = local.center + local.extents * Vector3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                                      i & 4 ? 1.0f : -1.0f);
        const Vector3 world = Vector3(localToWorld * Vector4(corner, 1.0f));
        // The first corner seeds the box, so the world origin is not drawn in.
        if (i == 0)
            result = Bounds(world, Vector3(0.0f));
        else
            result.encapsulate(world);
    }
    return result;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::MeshRenderer)
