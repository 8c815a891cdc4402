#pragma once
// Top-down texture coordinates for meshes, from a bounding box in world space.

#include <memory>

#include "engine/render/Geometry.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

class MeshHelper {
public:
    /// A copy of `m` whose texture coordinates are projectUV of each of its vertices.
    static std::shared_ptr<engine::Mesh> projectUVS(const engine::Mesh& m, const engine::Transform& transform,
                                                    const engine::Bounds& bounds);
    /// Where `position` (local to `transform`) lies over the box in x and z, each clamped to [0, 1].
    static engine::Vector2 projectUV(const engine::Transform& transform, const engine::Bounds& bounds,
                                     const engine::Vector3& position);
};
