/*
 * Ties a collider's presence in the physics world to its enabled state and turns its shape values
 * into Bullet shapes. Enabling adds it and disabling removes it; while _entry is set it is in the
 * world, and only then do the setters notify the world. Shape changes are marked dirty for later,
 * whereas a trigger change asks for a rebuild of the scene object. Each buildShape works the scale
 * into a new shape that the caller owns, and leaves _center out of it.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Out of line: the parked entry is complete here only.
Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone already through onDisable; a collider freed without its hooks must not dangle.
    if (_entry)
        if (PhysicsWorld* world = PhysicsWorld::find()) world->remove(*this);
}

void Collider::setTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_entry) PhysicsWorld::current().rebuildObject(sceneObject());
}

void Collider::setCenter(const Vector3& center) {
    _center = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Counted even while out of the world, where nothing is marked dirty: a kept shape can then be
    // recognised as outdated when the collider returns.
    ++_shapeRevision;
    if (_entry) PhysicsWorld::current().markShapeDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object and passes over bodies that are not enabled, so
    // an ancestor's body can take over.
    for (const SceneObject* o = &sceneObject(); o; o = o->parentObject())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->isEnabledNow()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!_entry || !_entry->object) return Bounds(transform().position(), Vector3(0.0f));
    btVector3 lo, hi;
    _entry->shape->getAabb(_entry->object->getWorldTransform(), lo, hi);
    return Bounds::fromMinMax(Vector3(lo.x(), lo.y(), lo.z()), Vector3(hi.x(), hi.y(), hi.z()));
}

void Collider::onEnable() { PhysicsWorld::current().add(*this); }

void Collider::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::find()) world->remove(*this);
}

namespace {
// Bullet keeps a collision margin around convex shapes; small shapes need a smaller one.
void fitMargin(btCollisionShape& shape, float smallestHalfSize) {
    // A tenth of the smallest half size, at most 0.04: a half size of 0.1 gives 0.01, and the cap
    // applies from 0.4 up.
    shape.setMargin(std::min(0.04f, std::max(0.0f, smallestHalfSize) * 0.1f));
}
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vector3& scale, bool) const {
    // The absolute value keeps mirrored scales valid: size 2 at scale -3 gives a half size of 3.
    const Vector3 half = glm::abs(_size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Setting the margin keeps the outer size of a box.
    fitMargin(*shape, std::min({half.x, half.y, half.z}));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vector3& scale, bool) const {
    const Vector3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(std::abs(_radius) * std::max({s.x, s.y, s.z}));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vector3& scale, bool) const {
    const Vector3 s = glm::abs(scale);
    const float along = s[_direction];
    const float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    const float radius = std::abs(_radius) * across;
    // Bullet takes the length between the cap centres, not the full height. Height 2 and radius
    // 0.5 at scale 1 leave 1; with a sideways scale of 3 the radius is 1.5, 2 - 3 is negative, and
    // the clamp to 0 leaves a sphere.
    const float cylinder = std::max(0.0f, std::abs(_height) * along - 2.0f * radius);
    switch (_direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

namespace {
// A triangle shape that owns its triangle data.
class OwnedTriangleMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base is initialised before _mesh, so mesh.get() is read before the pointer is moved
    // away.
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), _mesh(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> _mesh;
};
}  // namespace

void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _vertices.clear();
    _triangles.clear();
    if (_mesh) {
        _vertices = _mesh->vertices();
        _triangles = _mesh->triangles();
    }
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vector3& scale, bool dynamic) const {
    if (_vertices.empty()) return nullptr;
    auto at = [&](int i) {
        const Vector3 v = _vertices[static_cast<size_t>(i)] * scale;
        return btVector3(v.x, v.y, v.z);
    };
    if (dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update per point, which makes the single
        // recalcLocalAabb() after the loop necessary.
        for (size_t i = 0; i < _vertices.size(); ++i) hull->addPoint(at(static_cast<int>(i)), false);
        hull->recalcLocalAabb();
        ++_rebuildCount;
        return hull;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    const int count = static_cast<int>(_vertices.size());
    // An incomplete last triple is ignored: seven indices give two triangles. Triples with an
    // index outside the vertices are dropped below.
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const int a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        triangles->addTriangle(at(a), at(b), at(c));
    }
    if (triangles->getNumTriangles() == 0) return nullptr;
    ++_rebuildCount;
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Collider)
ENGINE_REFLECT_DEFINE(engine::BoxCollider)
ENGINE_REFLECT_DEFINE(engine::SphereCollider)
ENGINE_REFLECT_DEFINE(engine::CapsuleCollider)
ENGINE_REFLECT_DEFINE(engine::MeshCollider)
