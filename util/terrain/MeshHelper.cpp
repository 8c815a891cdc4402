/*
 * Projects vertices straight down onto a world-space box to get texture coordinates. The mesh
 * version applies the single-point version to each vertex and stores the results on a copy,
 * leaving the source mesh unchanged.
 */
#include "util/terrain/MeshHelper.h"

std::shared_ptr<engine::Mesh> MeshHelper::projectUVS(const engine::Mesh& m, const engine::Transform& transform,
                                                     const engine::Bounds& bounds) {
    auto copy = engine::Mesh::copyOf(m);
    std::vector<engine::Vector2> uv;
    uv.reserve(m.vertexCount());
    // Coordinates must follow vertex order, since the two lists are matched by index.
    for (const engine::Vector3& v : m.vertices()) uv.push_back(projectUV(transform, bounds, v));
    copy->setUV(std::move(uv));
    return copy;
}

engine::Vector2 MeshHelper::projectUV(const engine::Transform& transform, const engine::Bounds& bounds,
                                      const engine::Vector3& position) {
    const engine::Vector3 world = transform.transformPoint(position);
    const engine::Vector3 lo = bounds.min(), hi = bounds.max();
    using engine::math::clamp01;
    using engine::math::inverseLerp;
    // World z supplies the second coordinate and height is ignored. With a box from x = 10 to 30,
    // x = 15 gives 0.25, while x = 40 gives 1.5 and is clamped to 1.
    return {clamp01(inverseLerp(lo.x, hi.x, world.x)), clamp01(inverseLerp(lo.z, hi.z, world.z))};
}
