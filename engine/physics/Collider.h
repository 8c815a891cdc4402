#pragma once
// Colliders: the shapes of physics. A collider's layer is its scene object's layer.
//
// A collider joins the physics world when it is enabled on an active object and leaves it when
// it is disabled or destroyed; contacts it had end then, and their exit callbacks run at once.
// Shape values (size, radius, centre, mesh) may change at any time; the world picks the change
// up before the next step. The transform's scale scales the shape.

#include <memory>

#include "engine/physics/Collision.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Geometry.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct ColliderEntry;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger reports enter and exit contacts and never pushes anything.
    [[nodiscard]] bool isTrigger() const { return _isTrigger; }
    void setTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    [[nodiscard]] const Vector3& center() const { return _center; }
    void setCenter(const Vector3& center);

    /// The rigid body that moves this collider: its object's, else the nearest ancestor's; null
    /// for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape, as of the last step (or when it joined the world);
    /// an empty box at the object's position while it is not in the world.
    [[nodiscard]] Bounds bounds() const;
    /// True while the collider is part of the physics world.
    [[nodiscard]] bool isInWorld() const { return _entry != nullptr; }

    void onEnable() override;
    void onDisable() override;

    /// Bullet shape for a world scale; null when the collider has nothing to collide with (a
    /// mesh collider without a mesh). `dynamic` asks for a shape a moving body can use.
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, bool dynamic) const = 0;

protected:
    /// Tells the world that the shape must be rebuilt before the next step or query.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    Vector3 _center{0.0f};
    bool _isTrigger = false;
    ColliderEntry* _entry = nullptr;
    /// Counts changes of the shape values, so that a kept Bullet shape is known to still fit.
    unsigned _shapeRevision = 0;
    /// The world's entry while the collider is out of the world, kept for its return.
    std::unique_ptr<ColliderEntry> _parked;

public:
    ENGINE_REFLECT(Collider, "engine.Collider", engine::Component, _center, _isTrigger)
};

class BoxCollider : public Collider {
public:
    /// Full size along each local axis; (1, 1, 1) by default.
    [[nodiscard]] const Vector3& size() const { return _size; }
    void setSize(const Vector3& size) {
        _size = size;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, bool dynamic) const override;

private:
    Vector3 _size{1.0f};

public:
    ENGINE_REFLECT(BoxCollider, "engine.BoxCollider", engine::Collider, _size)
};

class SphereCollider : public Collider {
public:
    /// 0.5 by default; scaled by the largest axis of the scale.
    [[nodiscard]] float radius() const { return _radius; }
    void setRadius(float radius) {
        _radius = radius;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, bool dynamic) const override;

private:
    float _radius = 0.5f;

public:
    ENGINE_REFLECT(SphereCollider, "engine.SphereCollider", engine::Collider, _radius)
};

class CapsuleCollider : public Collider {
public:
    /// Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z.
    [[nodiscard]] int direction() const { return _direction; }
    void setDirection(int axis) {
        _direction = axis < 0 || axis > 2 ? 1 : axis;
        shapeChanged();
    }
    /// 0.5 by default.
    [[nodiscard]] float radius() const { return _radius; }
    void setRadius(float radius) {
        _radius = radius;
        shapeChanged();
    }
    /// Full height, caps included; 2 by default. Never less than twice the radius.
    [[nodiscard]] float height() const { return _height; }
    void setHeight(float height) {
        _height = height;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, bool dynamic) const override;

private:
    int _direction = 1;
    float _radius = 0.5f;
    float _height = 2.0f;

public:
    ENGINE_REFLECT(CapsuleCollider, "engine.CapsuleCollider", engine::Collider, _direction, _radius, _height)
};

/// A collider of a mesh's triangles. It copies the mesh when the mesh is set, so later edits of
/// the mesh need the mesh set again (set it to null first, or to the same mesh: either rebuilds).
/// On a moving (non-kinematic) body the mesh's convex hull is used.
class MeshCollider : public Collider {
public:
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    /// Times the collision shape was rebuilt from a mesh (tests and tools).
    [[nodiscard]] int rebuildCount() const { return _rebuildCount; }
    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, bool dynamic) const override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    mutable int _rebuildCount = 0;

public:
    // The mesh is set from code until meshes can be referenced from documents.
    ENGINE_REFLECT(MeshCollider, "engine.MeshCollider", engine::Collider)
};

}  // namespace engine
