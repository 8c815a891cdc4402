/*
 * Turns a world and one camera's view into instanced draw batches. The build runs in three steps:
 * it gathers the active renderers that have triangles, sorts them into opaque and transparent
 * items, then flattens both lists into one instance array that the batches index by range. Culling
 * does not remove opaque items; it only marks them, so they stay available as shadow casters. The
 * lists are members that each build clears and refills, so results from an earlier build do not
 * survive the next.
 */
#include "engine/render/SceneDrawList.h"

#include <algorithm>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The skinned case is tested first because such a renderer holds its mesh itself, while a plain
// one takes it from a MeshFilter on the same object. Null means there is nothing to draw.
const Mesh* meshOf(const MeshRenderer& renderer) {
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return skinned->sharedMesh().get();
    const auto* filter = renderer.sceneObject().getComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

}  // namespace

void SceneDrawList::build(const World& world, const Frustum& view, const Vector3& viewPosition,
                          const Vector3& viewForward) {
    _opaque.clear();
    _transparent.clear();
    _batches.clear();
    _instances.clear();
    _seen = _culled = 0;
    bool anyBounds = false;

    world.findObjectsOfType(_renderers, true);  // the activity test below covers inactive objects
    for (const MeshRenderer* renderer : _renderers) {
        if (!renderer->isActiveAndEnabled()) continue;
        const Mesh* mesh = meshOf(*renderer);
        if (!mesh || mesh->triangles().empty()) continue;
        const Material* material = renderer->sharedMaterial().get();
        const Matrix4 model = renderer->transform().localToWorldMatrix();
        const Bounds box = transformBounds(mesh->bounds(), model);
        // The first box replaces _bounds instead of growing it; otherwise the box of the previous
        // build would stay included.
        if (anyBounds) {
            _bounds.encapsulate(box);
        } else {
            _bounds = box;
            anyBounds = true;
        }
        const bool seen = view.intersects(box);
        ++(seen ? _seen : _culled);
        const bool transparent = material && material->isTransparent();
        if (transparent && !seen) continue;  // casts no shadow either
        // Depth is the distance of the box centre along the view direction, not the straight-line
        // distance. A mesh without a material draws white and untextured.
        Item item{mesh, material ? material->mainTexture().get() : nullptr,
                  MeshInstance{model, material ? material->color() : Color::white()},
                  glm::dot(box.center - viewPosition, viewForward), seen};
        (transparent ? _transparent : _opaque).push_back(item);
    }
    if (!anyBounds) _bounds = Bounds();

    // Opaque: grouped by mesh and texture, the seen ones first in each group; the order between
    // groups does not matter.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.seen && !b.seen;
    });
    // Transparent: the farthest first, so nearer ones blend over them.
    std::stable_sort(_transparent.begin(), _transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    auto emit = [this](const std::vector<Item>& items, bool transparent) {
        for (const Item& item : items) {
            // Only the last batch is compared, so transparent items ordered A, B, A give three
            // batches and keep their depth order.
            if (_batches.empty() || _batches.back().transparent != transparent || _batches.back().mesh != item.mesh ||
                _batches.back().texture != item.texture)
                _batches.push_back(DrawBatch{item.mesh, item.texture, transparent, _instances.size(), 0, 0});
            _instances.push_back(item.instance);
            // Seen items lead their opaque group, so both counts start at firstInstance: five
            // instances with three seen give instanceCount 3 and casterCount 5.
            if (item.seen) ++_batches.back().instanceCount;
            if (!transparent) ++_batches.back().casterCount;
        }
    };
    emit(_opaque, false);
    emit(_transparent, true);
}

}  // namespace engine
