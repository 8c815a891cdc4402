#pragma once
// Draws a mesh deformed by bone transforms; the current pose can be baked into a plain mesh.

#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// The rest mesh, shared with other renderers; its bone weights and bind poses refer to `bones`.
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _sharedMesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { _sharedMesh = std::move(mesh); }
    [[nodiscard]] const std::vector<Ref<Transform>>& bones() const { return _bones; }
    void setBones(std::vector<Ref<Transform>> bones) { _bones = std::move(bones); }

    /// Writes the mesh as the bones place it now into `target`, in this renderer's local space.
    /// Vertices whose bones are missing (or a mesh without skinning data) keep their rest place.
    /// Cost: linear in the vertex count.
    void bakeMesh(Mesh& target) const;

private:
    std::shared_ptr<Mesh> _sharedMesh;
    std::vector<Ref<Transform>> _bones;

public:
    ENGINE_REFLECT(SkinnedMeshRenderer, "engine.SkinnedMeshRenderer", engine::MeshRenderer, _bones)
};

}  // namespace engine
