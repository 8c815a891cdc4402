#pragma once
// What one camera draws of the meshes, built on the CPU each frame: renderers that share a mesh
// and a texture become one instanced batch, so a crowd of characters costs a handful of draw
// calls. Opaque batches come first; transparent meshes follow from back to front, neighbours
// with the same mesh and texture sharing a batch.

#include <cstddef>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

class Mesh;
class Texture2D;
class World;

/// Per instance: the placement (column-major) and the material colour.
struct MeshInstance {
    Matrix4 model;
    Color color;
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    /// Null draws the colour alone.
    const Texture2D* texture = nullptr;
    bool transparent = false;
    size_t firstInstance = 0;
    size_t instanceCount = 0;
};

class SceneDrawList {
public:
    /// Collects the enabled mesh renderers of the world's active objects; `viewPosition` and
    /// `viewForward` order the transparent ones. Valid until the next build or the scene changes.
    void build(const World& world, const Vector3& viewPosition, const Vector3& viewForward);

    [[nodiscard]] const std::vector<DrawBatch>& batches() const { return _batches; }
    [[nodiscard]] const std::vector<MeshInstance>& instances() const { return _instances; }
    /// World box around every drawn mesh (what the shadow map must cover); empty when none.
    [[nodiscard]] const Bounds& bounds() const { return _bounds; }
    [[nodiscard]] bool empty() const { return _instances.empty(); }

private:
    struct Item {
        const Mesh* mesh;
        const Texture2D* texture;
        MeshInstance instance;
        float depth;
    };

    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<DrawBatch> _batches;
    std::vector<MeshInstance> _instances;
    Bounds _bounds;
};

}  // namespace engine
