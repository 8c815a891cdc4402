#pragma once
// What one camera draws of the meshes, built on the CPU each frame: renderers that share a mesh
// and a texture become one instanced batch, so a crowd of characters costs a handful of draw
// calls. Opaque batches come first; transparent meshes follow from back to front, neighbours
// with the same mesh and texture sharing a batch. Meshes outside the camera's view are left out
// of the colour passes; the shadow pass still draws every opaque mesh, because the shadow map is
// fitted around all of them (see bounds()), so each one may throw a shadow into the view.

#include <cstddef>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

class MeshRenderer;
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
    /// Instances the camera sees, from firstInstance on.
    size_t instanceCount = 0;
    /// Instances drawn into the shadow map, from firstInstance on: every instance of an opaque
    /// batch (those the camera sees come first), none of a transparent one.
    size_t casterCount = 0;
};

class SceneDrawList {
public:
    /// Collects the enabled mesh renderers of the world's active objects; those whose world box
    /// misses `view` are culled. `viewPosition` and `viewForward` order the transparent ones.
    /// Valid until the next build or the scene changes.
    void build(const World& world, const Frustum& view, const Vector3& viewPosition, const Vector3& viewForward);

    [[nodiscard]] const std::vector<DrawBatch>& batches() const { return _batches; }
    [[nodiscard]] const std::vector<MeshInstance>& instances() const { return _instances; }
    /// World box around every drawn mesh (what the shadow map must cover); empty when none.
    [[nodiscard]] const Bounds& bounds() const { return _bounds; }
    /// No mesh at all, seen or not (then there is no shadow to draw either).
    [[nodiscard]] bool empty() const { return _instances.empty(); }
    /// Mesh renderers the camera sees, and those left out as outside its view.
    [[nodiscard]] size_t seenCount() const { return _seen; }
    [[nodiscard]] size_t culledCount() const { return _culled; }

private:
    struct Item {
        const Mesh* mesh;
        const Texture2D* texture;
        MeshInstance instance;
        float depth;
        bool seen;
    };

    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<DrawBatch> _batches;
    std::vector<MeshInstance> _instances;
    std::vector<MeshRenderer*> _renderers;  // kept between frames, so building allocates nothing
    Bounds _bounds;
    size_t _seen = 0;
    size_t _culled = 0;
};

}  // namespace engine
