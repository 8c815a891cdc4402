/*
 * Answers static mesh queries through NavSystem and gathers a scene's colliders into the triangle
 * soup from which NavSystem builds the mesh. buildNavMesh filters the colliders, addCollider turns
 * each one into world-space triangles through addTriangles, and the finished NavGeometry goes to
 * NavSystem::build. Box-shaped obstacles also add a volume, since their triangles alone describe
 * only a shell. The queries return an empty result, false or null-like values when no system
 * exists.
 */
#include "engine/nav/NavMesh.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

std::optional<NavMeshHit> NavMesh::samplePosition(const Vector3& point, float maxDistance, int areaMask) {
    NavSystem* nav = NavSystem::find();
    return nav ? nav->sample(point, maxDistance, areaMask) : std::nullopt;
}

int NavMesh::getAreaFromName(const std::string& name) {
    // The position in this array is the area number, so the order must match the numbers promised
    // in the header.
    static const char* const kAreaNames[] = {kWalkable, "Not Walkable", "Jump"};
    for (int i = 0; i < 3; ++i)
        if (name == kAreaNames[i]) return i;
    return -1;
}

bool NavMesh::hasMesh() {
    NavSystem* nav = NavSystem::find();
    return nav && nav->hasMesh();
}

namespace {

void addTriangles(NavGeometry& out, const std::vector<Vector3>& localVertices, const std::vector<int>& triangles,
                  const Matrix4& toWorld, bool walkable) {
    // Indices are local to each mesh and must be shifted past the vertices already stored: with 8
    // in place, the triangle 0, 1, 2 becomes 8, 9, 10.
    const int first = static_cast<int>(out.vertices.size());
    const int count = static_cast<int>(localVertices.size());
    for (const Vector3& v : localVertices) out.vertices.push_back(Vector3(toWorld * Vector4(v, 1.0f)));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A skipped triangle adds neither indices nor a walkable flag. The two lists have to stay
        // in step, because the build reads one flag per triangle.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        // Recast's face normal is cross(b - a, c - a), as ours: front faces keep their winding.
        out.triangles.insert(out.triangles.end(), {first + a, first + b, first + c});
        out.walkable.push_back(walkable ? 1 : 0);
    }
}

void addCollider(NavGeometry& out, const Collider& collider, bool walkable) {
    // One cube is shared by all boxes; the matrices below scale it from unit size to the size of
    // the collider.
    static const auto kCube = Primitives::createMesh(PrimitiveType::Cube);
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (mesh->sharedMesh())
            addTriangles(out, mesh->sharedMesh()->vertices(), mesh->sharedMesh()->triangles(),
                         collider.transform().localToWorldMatrix(), walkable);
        return;
    }
    Matrix4 toWorld(1.0f);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // Applied right to left: the cube is scaled to the box size, moved to the box centre, then
        // taken to world space, so a rotated box keeps its orientation.
        toWorld = collider.transform().localToWorldMatrix() * glm::translate(Matrix4(1.0f), box->center()) *
                  glm::scale(Matrix4(1.0f), box->size());
    } else {
        // These bounds are used as world-space values, so the collider's own transform is not
        // applied again.
        const Bounds b = collider.bounds();
        toWorld = glm::translate(Matrix4(1.0f), b.center) * glm::scale(Matrix4(1.0f), b.size());
    }
    addTriangles(out, kCube->vertices(), kCube->triangles(), toWorld, walkable);
    if (walkable) return;
    // The footprint of the box as placed, a little above and below it.
    NavGeometry::Obstacle obstacle;
    // Starting from opposite extremes lets the first corner set both. Top and bottom corners feed
    // both limits because a tilted or flipped box can have either one lower.
    float minY = 1e30f, maxY = -1e30f;
    for (const Vector3& corner : {Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, -0.5f, -0.5f), Vector3(0.5f, -0.5f, 0.5f),
                                  Vector3(-0.5f, -0.5f, 0.5f)}) {
        const Vector3 bottom = Vector3(toWorld * Vector4(corner, 1.0f));
        const Vector3 top = Vector3(toWorld * Vector4(corner.x, 0.5f, corner.z, 1.0f));
        obstacle.footprint.push_back(bottom);
        minY = std::min({minY, bottom.y, top.y});
        maxY = std::max({maxY, bottom.y, top.y});
    }
    // The margin makes the volume cover surfaces level with the box's ends: a box from y 0 to 3
    // blocks from -0.5 to 3.5.
    obstacle.minY = minY - 0.5f;
    obstacle.maxY = maxY + 0.5f;
    out.obstacles.push_back(std::move(obstacle));
}

}  // namespace

bool NavMeshSurface::buildNavMesh() {
    const auto started = std::chrono::steady_clock::now();
    NavGeometry geometry;
    Scene* scene = sceneObject().scene();
    // The search covers the whole world, so colliders of other scenes are dropped below. Those
    // with a rigid body are left out too, since the mesh is a snapshot that would not follow them.
    for (Collider* collider : World::current().findObjectsOfType<Collider>()) {
        SceneObject& object = collider->sceneObject();
        if (object.scene() != scene || !collider->isActiveAndEnabled() || collider->isTrigger() ||
            collider->attachedRigidbody())
            continue;
        // The mask is shifted as unsigned, so -1 has every bit set and admits each layer. With
        // obstacleLayers at 8, only layer 3 is treated as an obstacle.
        if (!((static_cast<unsigned>(layerMask) >> object.layer()) & 1u)) continue;
        const bool obstacle = (static_cast<unsigned>(obstacleLayers) >> object.layer()) & 1u;
        addCollider(geometry, *collider, !obstacle);
    }
    NavSystem& navigation = NavSystem::current();
    // A failed build returns before the mesh is swapped, so an earlier mesh stays in use.
    const bool built = navigation.build(geometry, {agentRadius, agentHeight, maxSlope, stepHeight});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f", ms);
    if (!built) {
        if (navigation.lastBuildFailure() == NavSystem::kNoWalkableSurface)
            Log::warning("[NavMeshSurface::buildNavMesh] No walkable surface found in " + toString() + ".");
        else
            Log::warning("[NavMeshSurface::buildNavMesh] No navigation mesh for " + toString() + ": " +
                         navigation.lastBuildFailure() + ".");
        return false;
    }
    Log::info("[NavMeshSurface::buildNavMesh] Navigation mesh built in " + std::string(elapsed) + " ms.");
    return true;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::NavMeshSurface)
