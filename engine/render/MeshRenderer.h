#pragma once
// Draws the mesh of its object's mesh holder with a material (drawing arrives with the renderer).

#include <memory>

#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    /// The material; materials are shared between renderers like meshes are.
    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void setSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    /// The renderer's own material, copied from the shared one on first use (a white one when none).
    const std::shared_ptr<Material>& material();
    /// World-space box around the holder's mesh; empty at the object's position when there is none.
    [[nodiscard]] Bounds bounds() const;

private:
    std::shared_ptr<Material> _material;
    bool _ownsCopy = false;
public:
    // Meshes and materials are set from code until documents can reference them.
    ENGINE_REFLECT(MeshRenderer, "engine.MeshRenderer", engine::Component)
};

/// The world-space box around `local` placed by `transform` (all eight corners transformed).
Bounds transformBounds(const Bounds& local, const Matrix4& localToWorld);

}  // namespace engine
