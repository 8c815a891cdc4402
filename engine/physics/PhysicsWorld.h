#pragma once
// The Bullet world behind Physics, Collider and Rigidbody: one per engine, an engine service.
// Internal to engine/physics; the rest of the code uses Physics.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/Rigidbody.h"

class btCollisionObject;
class btRigidBody;
class btSphereShape;
class btVector3;
struct btDbvtNode;

namespace engine {

/// What the world keeps of one collider while it is part of the world.
struct ColliderEntry {
    Collider* collider = nullptr;
    Transform* transform = nullptr;              // the collider's, read by every step's sync
    std::unique_ptr<btCollisionShape> shape;     // null: nothing to collide with (empty mesh)
    std::unique_ptr<btCollisionObject> object;   // a btRigidBody when it carries a body
    Rigidbody* body = nullptr;                   // the rigid body this collider is the shape of
    bool dynamic = false;                        // carries a non-kinematic body
    Rigidbody* attached = nullptr;               // its attachedRigidbody() when it joined
    bool movable = false;                        // has an attached rigid body
    bool simulated = false;                      // its attached rigid body is not kinematic
    bool trigger = false;
    int layer = 0;
    int instanceId = 0;                          // the collider's, read by every step's contact gathering
    bool shapeDirty = false;
    btDbvtNode* queryLeaf = nullptr;             // its leaf in the world's query tree, while in the world
    Vector3 queryMin{0.0f}, queryMax{0.0f};      // its query box (what queries test it by)
    Vector3 scale{1.0f};
    Vector3 position{0.0f};                      // the transform as last synced or written
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    unsigned shapeRevision = 0;                  // the collider's shape values `shape` was built from

    // What the entry held when it last left Bullet's world, for its next insert: a collider
    // switched off and on again (a pooled projectile) or rebuilt keeps its memory. The shape is
    // taken again only when built from the same values; the object is made anew in place.
    std::unique_ptr<btCollisionShape> spareShape;
    std::unique_ptr<btCollisionObject> spareObject;
    Vector3 spareScale{1.0f};
    bool spareDynamic = false;
    unsigned spareRevision = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running engine, made on first use.
    static PhysicsWorld& current();
    /// The world of the running engine when one has been made, else null.
    static PhysicsWorld* find();

    void add(Collider& collider);
    /// Leaves the world; the contacts the collider had end now (exit callbacks run).
    void remove(Collider& collider);
    void markShapeDirty(Collider& collider);
    /// Rebuilds the entries of an object's colliders after its rigid body changed.
    void rebuildObject(SceneObject& object);
    [[nodiscard]] btRigidBody* bodyOf(const Rigidbody& rigidbody) const;

    void step();
    void deliverContacts();
    void syncTransforms();

    std::vector<Collider*> overlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    /// The same query into `result` (cleared first); with a reused vector it allocates nothing.
    void overlapSphere(const Vector3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& result);
    /// The same query told to `visitor`, unordered; stops when the visitor says so.
    void overlapSphere(const Vector3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers,
                       OverlapVisitor& visitor);
    std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      uint32_t layerMask, QueryTriggerInteraction triggers);

    PhysicsSettings& settings() { return _settings; }
    [[nodiscard]] const PhysicsSettings& settings() const { return _settings; }

private:
    enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    /// A pair of colliders, the older (smaller instance id) in the high half: sorting by key
    /// orders pairs by their older collider, then by the younger.
    using PairKey = uint64_t;
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // normals point from b toward a
        Vector3 relativeVelocity{0.0f};      // velocity of b relative to a
    };
    struct PendingContact {
        ContactKind kind = ContactKind::TriggerEnter;
        PairKey key = 0;
        PairState pair;
    };
    /// A touching pair, kept from the step it began to the step it ended (sorted by key). Only
    /// what its exit needs: contact points are read from the manifold when it begins.
    struct PairRecord {
        PairKey key = 0;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    /// A manifold of this step with at least one touching point; a few plain values, so that
    /// sorting a step's worth of them is cheap.
    struct Touch {
        PairKey key = 0;
        int manifold = 0;  // index among the dispatcher's manifolds; the first one of a pair wins
        bool trigger = false;
        bool swapped = false;  // the manifold's first body is the pair's younger collider
    };
    /// Reused buffers of one delivery; one set per nesting level (callbacks may end contacts).
    struct DeliveryBuffers {
        std::vector<Ref<Component>> targets;
        Collision collision;
    };

    struct Bullet;
    void insert(ColliderEntry& entry);
    void extract(ColliderEntry& entry);
    void syncEntry(ColliderEntry& entry, bool force);
    void refreshQueryLeaf(ColliderEntry& entry, bool joined);
    void gatherContacts();
    [[nodiscard]] bool isTouching(PairKey key) const;
    void queueEnter(const Touch& touch, const PairRecord& record);
    void queueExit(const PairRecord& record);
    /// Makes `exit` the exit of the pair: the pair's colliders, without contact points.
    static void fillExit(PendingContact& exit, const PairRecord& record);
    void endContactsOf(Collider& collider);
    void deliver(const PendingContact& contact);
    void deliverSide(Collider& self, Collider& other, ContactKind kind, const PairState& pair, bool selfIsA);
    [[nodiscard]] bool reportsCollisions(const ColliderEntry& a, const ColliderEntry& b) const;
    /// A sphere object for the shapes an overlap query asks Bullet about, made on first need.
    struct SphereProbe {
        std::unique_ptr<btSphereShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };
    /// Whether the object's shape touches the sphere at `center` of `radius`.
    bool touchesSphere(const btCollisionObject& object, const btVector3& center, float radius, SphereProbe& probe);

    std::unique_ptr<Bullet> _bullet;
    // What the running overlap query found, and its walk's stack of tree nodes, kept so that
    // queries reuse the storage.
    std::vector<btCollisionObject*> _overlapFound;
    std::vector<const btDbvtNode*> _queryStack;
    PhysicsSettings _settings;
    std::vector<std::unique_ptr<ColliderEntry>> _entries;
    std::vector<PairRecord> _pairs;        // touching after the last step, sorted by key
    std::vector<PairRecord> _mergedPairs;  // the next _pairs while a step's changes are merged in
    std::vector<Touch> _touches;           // this step's touching manifolds, while gathered
    std::vector<size_t> _beganTouches;     // indices into _touches of the pairs this step began
    std::vector<size_t> _endedPairs;       // indices into _pairs of the pairs this step ended
    std::vector<PendingContact> _pending, _due;  // reused; only the first _pendingCount are queued
    size_t _pendingCount = 0;
    std::vector<std::unique_ptr<DeliveryBuffers>> _deliveryBuffers;
    size_t _deliveryDepth = 0;
    // Contacts ended by a collider leaving, one reused list per nesting level (the exit callbacks
    // may switch off more colliders).
    std::vector<std::unique_ptr<std::vector<PendingContact>>> _endedBuffers;
    size_t _endingDepth = 0;
    int _stepSystem = 0;
    int _contactSystem = 0;
    bool _delivering = false;
};

}  // namespace engine
