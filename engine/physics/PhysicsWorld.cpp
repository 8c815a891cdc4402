#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Bullet keeps contact points a little beyond touching; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

// The broadphase is sweep-and-prune: characters move a little every step, which keeps its sorted
// axes almost in order, and it beats the tree there (bench_physics times both on raw Bullet).
// It needs the world's bounds, generous for any level (shapes outside still work, only coarser),
// and a fixed number of colliders, past which new ones are refused with an error.
constexpr float kWorldHalfWidth = 2000.0f;
constexpr float kWorldBottom = -500.0f;
constexpr float kWorldTop = 1000.0f;
constexpr unsigned kMaxColliders = 16384;

// Overlap and ray queries walk a tree of their own rather than the one sweep-and-prune keeps
// beside its axes: that one refits a leaf on nearly every move, which cost more than the queries
// it served. Each collider keeps the box that tree would hold for it (its query box: which
// colliders a query tests against their shapes depends on it, so results stay as they were),
// and the tree's leaf is that box fattened by this much, refitted only once the box leaves it.
constexpr float kQuerySlack = 0.2f;

btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// btRigidBody::upcast does not accept null.
btRigidBody* asBody(btCollisionObject* object) { return object ? btRigidBody::upcast(object) : nullptr; }

ColliderEntry* entryOf(const btCollisionObject* object) {
    return object ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
}

bool touches(const btPersistentManifold& manifold) {
    for (int p = 0; p < manifold.getNumContacts(); ++p)
        if (manifold.getContactPoint(p).getDistance() <= kTouchDistance) return true;
    return false;
}

bool sameVector(const Vector3& a, const Vector3& b) { return a == b; }

/// A transform's world placement. For a root (most colliders) it is the local values, read
/// inline; the same values position(), rotation() and lossyScale() return.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
Placement placementOf(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    return {t.position(), t.rotation(), t.lossyScale()};
}
bool sameRotation(const Quaternion& a, const Quaternion& b) { return a == b; }

/// Visits the colliders of the object and its descendants, inactive ones included, in the order
/// getComponentsInChildren lists them, without building the list.
template <class F>
void forEachColliderInTree(SceneObject& object, F&& visit) {
    object.forEachComponent<Collider>(visit);
    for (size_t i = 0; i < object.childCount(); ++i) forEachColliderInTree(*object.childAt(i), visit);
}

/// A new Bullet object of type T, made in the memory of `spare` when that holds a T exactly (its
/// old state is gone: the result is as new), else allocated.
template <class T, class... Args>
std::unique_ptr<btCollisionObject> remake(std::unique_ptr<btCollisionObject>& spare, bool spareIsT, Args&&... args) {
    if (!spare || !spareIsT) return std::make_unique<T>(std::forward<Args>(args)...);
    T* old = static_cast<T*>(spare.release());
    old->~T();
    return std::unique_ptr<btCollisionObject>(new (old) T(std::forward<Args>(args)...));
}

// The pose of the shape: the object's pose with the collider's centre offset.
btTransform shapePose(const Vector3& position, const Quaternion& rotation, const Vector3& scaledCenter) {
    btTransform pose;
    pose.setRotation(toBt(rotation));
    // Most colliders sit at their object's origin: no offset to turn.
    pose.setOrigin(toBt(scaledCenter == Vector3(0.0f) ? position : position + rotation * scaledCenter));
    return pose;
}

}  // namespace

// Broadphase filter: the layer matrix, no pairs of two static colliders, no pairs inside one body.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = entryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto* b = entryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // query shapes
        if (!a->movable && !b->movable) return false;
        // Solid pairs without a simulated body neither push nor report: Bullet need not test them.
        if (!a->trigger && !b->trigger && !a->simulated && !b->simulated) return false;
        if (&a->collider->sceneObject() == &b->collider->sceneObject()) return false;
        if (a->movable && a->attached == b->attached) return false;
        return settings->layersCollide(a->layer, b->layer);
    }
};

namespace {

// A capsule whose axis lies inside a trigger box, clear of its faces, overlaps the box for sure,
// and a touch can only go on. Bullet's test of such a pair is a penetration search, the costliest
// one it makes, and a character inside a large zone makes it every step. So while the pair's
// manifold already holds a touching point, the test is skipped and the manifold kept as it is:
// triggers push nothing, and only whether they touch counts. The test runs again once the axis
// comes near a face, so from there on the pair's points are Bullet's own.
constexpr float kSurelyInside = 0.05f;

bool axisSurelyInside(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                      const btTransform& boxPose) {
    btVector3 tip(0, 0, 0);
    tip[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 limit = box.getHalfExtentsWithMargin() - btVector3(kSurelyInside, kSurelyInside, kSurelyInside);
    for (const btVector3& end : {tip, -tip}) {
        const btVector3 local = boxPose.invXform(capsulePose(end));
        if (std::abs(local.x()) > limit.x() || std::abs(local.y()) > limit.y() || std::abs(local.z()) > limit.z())
            return false;
    }
    return true;
}

}  // namespace

struct TriggerAwareDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    btManifoldArray manifolds;  // reused by every pair's look at its manifold

    bool touchGoesOn(const btBroadphasePair& pair) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const auto* ea = entryOf(a);
        const auto* eb = entryOf(b);
        if (!ea || !eb) return false;
        if (!ea->trigger || a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        if (!ea->trigger || a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
            b->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
            return false;
        if (!axisSurelyInside(*static_cast<const btCapsuleShape*>(b->getCollisionShape()), b->getWorldTransform(),
                              *static_cast<const btBoxShape*>(a->getCollisionShape()), a->getWorldTransform()))
            return false;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            if (touches(*manifolds[i])) return true;
        return false;
    }

    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        if (pair.m_algorithm && static_cast<TriggerAwareDispatcher&>(dispatcher).touchGoesOn(pair)) return;
        defaultNearCallback(pair, dispatcher, info);
    }
};

// Each step Bullet sets the box of every awake object again. Only the bodies it moves need that:
// the others were placed by the sync before the step (which set their boxes the same way), and
// Bullet leaves them where they are.
struct SyncedDynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->isActive() && !object->isStaticOrKinematicObject()) updateSingleAabb(object);
        }
    }
};

struct PhysicsWorld::Bullet {
    Bullet() { dispatcher.setNearCallback(&TriggerAwareDispatcher::nearCallback); }
    btDefaultCollisionConfiguration configuration;
    TriggerAwareDispatcher dispatcher{&configuration};
    bt32BitAxisSweep3 broadphase{btVector3(-kWorldHalfWidth, kWorldBottom, -kWorldHalfWidth),
                                 btVector3(kWorldHalfWidth, kWorldTop, kWorldHalfWidth), kMaxColliders, nullptr,
                                 /*disableRaycastAccelerator=*/true};
    btDbvt queries;  // leaves: boxes around the colliders' shapes, fattened (kQuerySlack)
    btSequentialImpulseConstraintSolver solver;
    SyncedDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld() : _bullet(std::make_unique<Bullet>()) {
    _bullet->filter.settings = &_settings;
    _queryStack.reserve(128);  // enough for a crowded world; a deeper walk grows it once
    _bullet->world.getPairCache()->setOverlapFilterCallback(&_bullet->filter);
    // Moved static colliders update their boxes themselves (syncEntry).
    _bullet->world.setForceUpdateAllAabbs(false);
    _bullet->world.setGravity(toBt(_settings.gravity()));
    Engine& engine = Engine::current();
    _stepSystem = engine.addSystem(FramePhase::PhysicsStep, [this] { step(); });
    _contactSystem = engine.addSystem(FramePhase::PhysicsContacts, [this] { deliverContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeSystem(_stepSystem);
        engine->removeSystem(_contactSystem);
    }
    for (auto& entry : _entries) {
        extract(*entry);
        entry->collider->_entry = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::current() { return Engine::current().service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::find() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findService<PhysicsWorld>() : nullptr;
}

// ---- membership -----------------------------------------------------------------------------

void PhysicsWorld::add(Collider& collider) {
    if (collider._entry) return;
    // Back from a time out of the world: its entry and Bullet objects waited on the collider.
    auto entry = collider._parked ? std::move(collider._parked) : std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    collider._entry = entry.get();
    _entries.push_back(std::move(entry));
    // Joining may change which collider carries the object's body.
    rebuildObject(collider.sceneObject());
}

void PhysicsWorld::remove(Collider& collider) {
    ColliderEntry* entry = collider._entry;
    if (!entry) return;
    extract(*entry);
    collider._entry = nullptr;
    const auto kept = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.get() == entry; });
    collider._parked = std::move(*kept);
    _entries.erase(kept);
    endContactsOf(collider);
    rebuildObject(collider.sceneObject());
}

void PhysicsWorld::markShapeDirty(Collider& collider) {
    // Rebuilt at once, so that queries made before the next step see the new shape.
    if (collider._entry) {
        collider._entry->shapeDirty = true;
        syncEntry(*collider._entry, false);
    }
}

void PhysicsWorld::rebuildObject(SceneObject& object) {
    // The body's shape is the first non-trigger collider in the world, else the first trigger.
    auto* rigidbody = object.getComponent<Rigidbody>();
    const bool bodyActive = rigidbody && rigidbody->isEnabledNow();
    // Colliders are visited in place (no list): a hit that switches a collider off lands here.
    Collider* carrier = nullptr;
    object.forEachComponent<Collider>([&](Collider& c) {
        if (c._entry && (!carrier || (carrier->isTrigger() && !c.isTrigger()))) carrier = &c;
    });
    if (!bodyActive) carrier = nullptr;

    object.forEachComponent<Collider>([&](Collider& collider) {
        Collider* c = &collider;
        ColliderEntry* entry = c->_entry;
        if (!entry) return;
        Vector3 velocity(0.0f), spin(0.0f);
        if (auto* body = asBody(entry->object.get()); body && entry->dynamic) {
            velocity = fromBt(body->getLinearVelocity());
            spin = fromBt(body->getAngularVelocity());
        }
        extract(*entry);
        entry->body = c == carrier ? rigidbody : nullptr;
        insert(*entry);
        if (auto* body = asBody(entry->object.get()); body && entry->dynamic) {
            body->setLinearVelocity(toBt(velocity) * body->getLinearFactor());
            body->setAngularVelocity(toBt(spin) * body->getAngularFactor());
        }
    });
    // Colliders of children follow a body of this object: how they pair may have changed.
    for (size_t i = 0; i < object.childCount(); ++i)
        forEachColliderInTree(*object.childAt(i), [this](Collider& c) {
            if (c._entry) {
                extract(*c._entry);
                insert(*c._entry);
            }
        });
}

void PhysicsWorld::insert(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    Transform& t = collider.transform();
    entry.transform = &t;
    Rigidbody* attached = collider.attachedRigidbody();
    entry.attached = attached;
    entry.movable = attached != nullptr;
    entry.simulated = attached && !attached->isKinematic();
    entry.trigger = collider.isTrigger();
    entry.dynamic = entry.body && !entry.body->isKinematic();
    entry.layer = collider.sceneObject().layer();
    entry.instanceId = collider.instanceId();
    entry.scale = t.lossyScale();
    entry.position = t.position();
    entry.rotation = t.rotation();
    entry.shapeDirty = false;
    entry.shapeRevision = collider._shapeRevision;
    if (entry.spareShape && entry.spareRevision == entry.shapeRevision && entry.spareScale == entry.scale &&
        entry.spareDynamic == entry.dynamic)
        entry.shape = std::move(entry.spareShape);
    else
        entry.shape = collider.buildShape(entry.scale, entry.dynamic);
    if (!entry.shape) return;
    if (_bullet->broadphase.getNumHandles() + 1 >= kMaxColliders) {
        Log::error("[Physics] More than " + std::to_string(kMaxColliders - 1) + " colliders: " +
                   collider.sceneObject().name() + " takes no part.");
        entry.shape.reset();
        return;
    }

    const btTransform pose = shapePose(entry.position, entry.rotation, collider.center() * entry.scale);
    int flags = 0;
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (entry.body) {
        Rigidbody& rb = *entry.body;
        const float mass = entry.dynamic ? rb.mass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (entry.dynamic) entry.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_angularDamping = 0.05f;
        entry.object = remake<btRigidBody>(entry.spareObject, asBody(entry.spareObject.get()) != nullptr, info);
        auto* rigid = static_cast<btRigidBody*>(entry.object.get());
        if (!entry.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid->setCollisionFlags(rigid->getCollisionFlags() | flags);
        rigid->setActivationState(DISABLE_DEACTIVATION);
        rigid->setUserPointer(&entry);
        _bullet->world.addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!rb.useGravity() || !entry.dynamic) {
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid->setGravity(btVector3(0, 0, 0));
        }
        const auto c = rb.constraints();
        using RC = RigidbodyConstraints;
        rigid->setLinearFactor(btVector3(hasFlag(c, RC::FreezePositionX) ? 0 : 1, hasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                         hasFlag(c, RC::FreezePositionZ) ? 0 : 1));
        rigid->setAngularFactor(btVector3(hasFlag(c, RC::FreezeRotationX) ? 0 : 1, hasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                          hasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    } else {
        entry.object = remake<btCollisionObject>(entry.spareObject, entry.spareObject && !asBody(entry.spareObject.get()));
        btCollisionObject* object = entry.object.get();
        object->setCollisionShape(entry.shape.get());
        object->setWorldTransform(pose);
        flags |= entry.movable ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setUserPointer(&entry);
        _bullet->world.addCollisionObject(entry.object.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
        // Static colliders sleep: Bullet skips their boxes unless they move (syncEntry).
        if (entry.movable)
            entry.object->forceActivationState(DISABLE_DEACTIVATION);
        else
            entry.object->forceActivationState(ISLAND_SLEEPING);
    }
    refreshQueryLeaf(entry, true);
}

void PhysicsWorld::refreshQueryLeaf(ColliderEntry& entry, bool joined) {
    btDbvtVolume box;
    if (joined) {
        // The box the object joined the broadphase with.
        btVector3 lo, hi;
        entry.shape->getAabb(entry.object->getWorldTransform(), lo, hi);
        box = btDbvtVolume::FromMM(lo, hi);
    } else {
        // The broadphase box was just set: moved the way sweep-and-prune's tree moves its leaf
        // (kept while it holds the new box, widened by Bullet's tree margin while they overlap,
        // else replaced).
        const btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
        const btDbvtVolume now = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        box = btDbvtVolume::FromMM(toBt(entry.queryMin), toBt(entry.queryMax));
        if (!Intersect(box, now)) {
            box = now;
        } else if (!box.Contain(now)) {
            box = now;
            box.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        }
    }
    entry.queryMin = fromBt(box.Mins());
    entry.queryMax = fromBt(box.Maxs());
    if (entry.queryLeaf && entry.queryLeaf->volume.Contain(box)) return;
    const btVector3 slack(kQuerySlack, kQuerySlack, kQuerySlack);
    btDbvtVolume fat = btDbvtVolume::FromMM(box.Mins() - slack, box.Maxs() + slack);
    if (entry.queryLeaf)
        _bullet->queries.update(entry.queryLeaf, fat);
    else
        entry.queryLeaf = _bullet->queries.insert(fat, entry.object.get());
}

void PhysicsWorld::extract(ColliderEntry& entry) {
    if (entry.queryLeaf) {
        _bullet->queries.remove(entry.queryLeaf);
        entry.queryLeaf = nullptr;
    }
    if (entry.object) {
        if (auto* body = asBody(entry.object.get()))
            _bullet->world.removeRigidBody(body);
        else
            _bullet->world.removeCollisionObject(entry.object.get());
        entry.spareObject = std::move(entry.object);
    }
    if (entry.shape) {
        entry.spareShape = std::move(entry.shape);
        entry.spareScale = entry.scale;
        entry.spareDynamic = entry.dynamic;
        entry.spareRevision = entry.shapeRevision;
    }
}

btRigidBody* PhysicsWorld::bodyOf(const Rigidbody& rigidbody) const {
    // Visited in place: forces are added every frame, a collider list each time would allocate.
    btRigidBody* found = nullptr;
    rigidbody.sceneObject().forEachComponent<Collider>([&](Collider& c) {
        if (!found && c._entry && c._entry->body == &rigidbody) found = asBody(c._entry->object.get());
    });
    return found;
}

// ---- stepping -------------------------------------------------------------------------------

void PhysicsWorld::syncEntry(ColliderEntry& entry, bool force) {
    Collider& collider = *entry.collider;
    const Placement placement = placementOf(*entry.transform);
    const Vector3& scale = placement.scale;
    if (entry.shapeDirty || !sameVector(scale, entry.scale) || entry.layer != collider.sceneObject().layer()) {
        Vector3 velocity(0.0f);
        if (auto* body = asBody(entry.object.get()); body && entry.dynamic)
            velocity = fromBt(body->getLinearVelocity());
        extract(entry);
        insert(entry);
        if (auto* body = asBody(entry.object.get()); body && entry.dynamic)
            body->setLinearVelocity(toBt(velocity));
        return;
    }
    if (!entry.object) return;
    const Vector3& position = placement.position;
    const Quaternion& rotation = placement.rotation;
    // Dynamic bodies own their transform; a transform moved by someone else teleports them.
    if (!force && sameVector(position, entry.position) && sameRotation(rotation, entry.rotation)) return;
    entry.position = position;
    entry.rotation = rotation;
    const btTransform pose = shapePose(position, rotation, collider.center() * scale);
    entry.object->setWorldTransform(pose);
    entry.object->setInterpolationWorldTransform(pose);
    _bullet->world.updateSingleAabb(entry.object.get());
    refreshQueryLeaf(entry, false);
}

void PhysicsWorld::syncTransforms() {
    for (auto& entry : _entries) syncEntry(*entry, false);
}

void PhysicsWorld::step() {
    syncTransforms();
    const btVector3 gravity = toBt(_settings.gravity());
    if (_bullet->world.getGravity() != gravity) _bullet->world.setGravity(gravity);
    _bullet->world.stepSimulation(Time::fixedDeltaTime(), 0);

    // Dynamic bodies write their motion back to their transforms, and their query boxes follow
    // the broadphase boxes the step gave them (over their sweep). Bullet set no other collider's
    // box (SyncedDynamicsWorld): the sync already refreshed those.
    for (auto& entry : _entries) {
        if (!entry->dynamic || !entry->object) continue;
        const btTransform& pose = entry->object->getWorldTransform();
        const Quaternion rotation = fromBt(pose.getRotation());
        const Vector3 position = fromBt(pose.getOrigin()) - rotation * (entry->collider->center() * entry->scale);
        Transform& t = entry->collider->transform();
        t.setPositionAndRotation(position, rotation);
        // Read back what the transform holds, so that rounding does not look like a teleport.
        entry->position = t.parent() ? t.position() : t.localPosition();
        entry->rotation = t.parent() ? t.rotation() : t.localRotation();
        if (entry->object->isActive()) refreshQueryLeaf(*entry, false);
    }
    _bullet->queries.optimizeIncremental(1);
    gatherContacts();
}

bool PhysicsWorld::reportsCollisions(const ColliderEntry& a, const ColliderEntry& b) const {
    return a.simulated || b.simulated;
}

bool PhysicsWorld::isTouching(PairKey key) const {
    const auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key,
                                     [](const PairRecord& r, PairKey k) { return r.key < k; });
    return it != _pairs.end() && it->key == key;
}

namespace {

uint64_t pairKey(int older, int younger) {
    return static_cast<uint64_t>(static_cast<uint32_t>(older)) << 32 | static_cast<uint32_t>(younger);
}

}  // namespace

void PhysicsWorld::gatherContacts() {
    // Most touching pairs go on from step to step. Only their keys are gathered and sorted; the
    // pairs that began or ended are found by one walk along the kept list, and only those build
    // anything (an enter's contact points, a record).
    _touches.clear();
    btDispatcher& dispatcher = _bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const auto* ea = entryOf(manifold->getBody0());
        const auto* eb = entryOf(manifold->getBody1());
        if (!ea || !eb) continue;
        // The entries' copies of the colliders' flags and ids (a trigger flag that changes
        // rebuilds the entry), so that the colliders themselves are not read here.
        const bool trigger = ea->trigger || eb->trigger;
        if (!trigger && !reportsCollisions(*ea, *eb)) continue;
        if (!_settings.layersCollide(ea->layer, eb->layer)) continue;
        if (!touches(*manifold)) continue;
        // Order each pair by creation so that callbacks run in a stable order.
        const int idA = ea->instanceId, idB = eb->instanceId;
        const bool swapped = idA > idB;
        _touches.push_back({swapped ? pairKey(idB, idA) : pairKey(idA, idB), i, trigger, swapped});
    }
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });

    // One walk along this step's pairs (the first manifold of each) and the kept ones finds what
    // began and what ended; a pair that goes on only takes this step's trigger flag.
    _beganTouches.clear();
    _endedPairs.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _touches.size(); ++i) {
        const Touch& touch = _touches[i];
        if (i > 0 && _touches[i - 1].key == touch.key) continue;
        while (kept < _pairs.size() && _pairs[kept].key < touch.key) _endedPairs.push_back(kept++);
        if (kept < _pairs.size() && _pairs[kept].key == touch.key)
            _pairs[kept++].trigger = touch.trigger;
        else
            _beganTouches.push_back(i);
    }
    while (kept < _pairs.size()) _endedPairs.push_back(kept++);
    if (_beganTouches.empty() && _endedPairs.empty()) return;

    // Enters first, then exits, each in key order; then the kept list is merged anew.
    _mergedPairs.clear();
    size_t from = 0;
    size_t ended = 0;
    auto keepUpTo = [&](size_t end) {
        for (; from < end; ++from) {
            if (ended < _endedPairs.size() && _endedPairs[ended] == from) {
                ++ended;
                continue;
            }
            _mergedPairs.push_back(std::move(_pairs[from]));
        }
    };
    for (size_t began : _beganTouches) {
        const Touch& touch = _touches[began];
        const auto at = std::lower_bound(_pairs.begin() + static_cast<ptrdiff_t>(from), _pairs.end(), touch.key,
                                         [](const PairRecord& r, PairKey k) { return r.key < k; });
        keepUpTo(static_cast<size_t>(at - _pairs.begin()));
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(touch.manifold);
        PairRecord& record = _mergedPairs.emplace_back();
        record.key = touch.key;
        record.a = entryOf(touch.swapped ? manifold->getBody1() : manifold->getBody0())->collider;
        record.b = entryOf(touch.swapped ? manifold->getBody0() : manifold->getBody1())->collider;
        record.trigger = touch.trigger;
        queueEnter(touch, record);
    }
    // The ended records are still in place (only kept ones were moved out).
    for (size_t e : _endedPairs) queueExit(_pairs[e]);
    keepUpTo(_pairs.size());
    std::swap(_pairs, _mergedPairs);
}

void PhysicsWorld::queueEnter(const Touch& touch, const PairRecord& record) {
    // Assigned member by member into a reused slot, so that its contact buffer is reused too.
    if (_pendingCount == _pending.size()) _pending.emplace_back();
    PendingContact& pending = _pending[_pendingCount++];
    pending.kind = touch.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
    pending.key = record.key;
    pending.pair.a = record.a;
    pending.pair.b = record.b;
    pending.pair.trigger = record.trigger;
    std::vector<ContactPoint>& points = pending.pair.contacts;
    points.clear();
    const btPersistentManifold* manifold = _bullet->dispatcher.getManifoldByIndexInternal(touch.manifold);
    const ColliderEntry* ea = entryOf(manifold->getBody0());
    const ColliderEntry* eb = entryOf(manifold->getBody1());
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& mp = manifold->getContactPoint(p);
        if (mp.getDistance() > kTouchDistance) continue;
        // Bullet's normal points from body1 toward body0.
        ContactPoint cp{fromBt(mp.getPositionWorldOnA()), fromBt(mp.m_normalWorldOnB), mp.getDistance(), ea->collider,
                        eb->collider};
        if (touch.swapped) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        points.push_back(cp);
    }
    auto velocityOf = [](const ColliderEntry& e) {
        const auto* body = asBody(e.object.get());
        return body ? fromBt(body->getLinearVelocity()) : Vector3(0.0f);
    };
    const ColliderEntry& first = touch.swapped ? *eb : *ea;
    const ColliderEntry& second = touch.swapped ? *ea : *eb;
    pending.pair.relativeVelocity = velocityOf(second) - velocityOf(first);
}

void PhysicsWorld::fillExit(PendingContact& exit, const PairRecord& record) {
    // An exit carries the pair without contact points.
    exit.kind = record.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit;
    exit.key = record.key;
    exit.pair.a = record.a;
    exit.pair.b = record.b;
    exit.pair.trigger = record.trigger;
    exit.pair.contacts.clear();
    exit.pair.relativeVelocity = Vector3(0.0f);
}

void PhysicsWorld::queueExit(const PairRecord& record) {
    if (_pendingCount == _pending.size()) _pending.emplace_back();
    fillExit(_pending[_pendingCount++], record);
}

// ---- contact delivery -----------------------------------------------------------------------

void PhysicsWorld::deliverContacts() {
    if (_delivering) return;
    // Contacts queued by a step that a callback runs wait for the next delivery.
    std::swap(_pending, _due);
    const size_t due = _pendingCount;
    _pendingCount = 0;
    _delivering = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_delivering};
    for (size_t i = 0; i < due; ++i) deliver(_due[i]);
}

void PhysicsWorld::endContactsOf(Collider& collider) {
    if (_endingDepth == _endedBuffers.size()) _endedBuffers.push_back(std::make_unique<std::vector<PendingContact>>());
    std::vector<PendingContact>& ended = *_endedBuffers[_endingDepth];
    size_t endedCount = 0;
    size_t kept = 0;
    // The key holds both instance ids: no need to look at the colliders of every pair.
    const auto id = static_cast<uint32_t>(collider.instanceId());
    for (size_t i = 0; i < _pairs.size(); ++i) {
        PairRecord& record = _pairs[i];
        if (static_cast<uint32_t>(record.key >> 32) == id || static_cast<uint32_t>(record.key) == id) {
            if (endedCount == ended.size()) ended.emplace_back();
            fillExit(ended[endedCount++], record);
            continue;
        }
        // Kept pairs close up in order.
        if (kept != i) _pairs[kept] = std::move(record);
        ++kept;
    }
    _pairs.resize(kept);
    ++_endingDepth;
    struct Depth {
        size_t& depth;
        ~Depth() { --depth; }
    } depth{_endingDepth};
    for (size_t i = 0; i < endedCount; ++i) deliver(ended[i]);
}

void PhysicsWorld::deliver(const PendingContact& contact) {
    Collider* a = contact.pair.a.get();
    Collider* b = contact.pair.b.get();
    if (!a || !b) return;
    const bool enter = contact.kind == ContactKind::TriggerEnter || contact.kind == ContactKind::CollisionEnter;
    // An enter whose contact already ended (a collider left during an earlier callback) is dropped.
    if (enter && !isTouching(contact.key)) return;
    deliverSide(*a, *b, contact.kind, contact.pair, true);
    if (enter && !isTouching(contact.key)) return;
    if (Collider* bb = contact.pair.b.get(); bb && contact.pair.a.get()) deliverSide(*bb, *a, contact.kind, contact.pair, false);
}

void PhysicsWorld::deliverSide(Collider& self, Collider& other, ContactKind kind, const PairState& pair, bool selfIsA) {
    if (_deliveryDepth == _deliveryBuffers.size()) _deliveryBuffers.push_back(std::make_unique<DeliveryBuffers>());
    DeliveryBuffers& buffers = *_deliveryBuffers[_deliveryDepth];
    struct Depth {
        size_t& depth;
        explicit Depth(size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(_deliveryDepth);

    std::vector<Ref<Component>>& targets = buffers.targets;
    targets.clear();
    auto collect = [&](SceneObject& object) {
        if (!object.activeInHierarchy()) return;
        for (size_t i = 0; i < object.componentCount(); ++i)
            if (Component* c = object.componentAt(i); c && c->hasAwoken()) targets.emplace_back(c);
    };
    collect(self.sceneObject());
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->sceneObject() != &self.sceneObject())
        collect(rb->sceneObject());

    Ref<Collider> otherRef(other);
    Collision& collision = buffers.collision;
    collision.collider = nullptr;
    collision.rigidbody = nullptr;
    collision.transform = nullptr;
    collision.sceneObject = nullptr;
    collision.relativeVelocity = Vector3(0.0f);
    collision.contacts.clear();
    if (kind == ContactKind::CollisionEnter || kind == ContactKind::CollisionExit) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.transform = &other.transform();
        collision.sceneObject = &other.sceneObject();
        collision.relativeVelocity = selfIsA ? pair.relativeVelocity : -pair.relativeVelocity;
        collision.contacts.assign(pair.contacts.begin(), pair.contacts.end());
        if (!selfIsA)
            for (ContactPoint& cp : collision.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
    }
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        if (!c || !otherRef) continue;
        switch (kind) {
            case ContactKind::TriggerEnter: Lifecycle::invoke(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); }); break;
            case ContactKind::TriggerExit: Lifecycle::invoke(*c, "onTriggerExit", [&] { c->onTriggerExit(other); }); break;
            case ContactKind::CollisionEnter:
                Lifecycle::invoke(*c, "onCollisionEnter", [&] { c->onCollisionEnter(collision); });
                break;
            case ContactKind::CollisionExit:
                Lifecycle::invoke(*c, "onCollisionExit", [&] { c->onCollisionExit(collision); });
                break;
        }
    }
}

// ---- queries --------------------------------------------------------------------------------

namespace {

bool passes(const ColliderEntry* entry, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!entry) return false;
    if (!((layerMask >> entry->layer) & 1u)) return false;
    return triggers == QueryTriggerInteraction::Collide || !entry->collider->isTrigger();
}

btDbvtVolume queryBoxOf(const ColliderEntry& entry) { return btDbvtVolume::FromMM(toBt(entry.queryMin), toBt(entry.queryMax)); }

struct TouchCallback final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        if (cp.getDistance() <= 0.0f) touching = true;
        return 0;
    }
};

// Distance from p to the segment [a, b].
float segmentDistance(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    const btScalar t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return (p - (a + ab * t)).length();
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    overlapSphere(center, radius, layerMask, triggers, result);
    return result;
}

void PhysicsWorld::overlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& result) {
    struct Collect final : OverlapVisitor {
        explicit Collect(std::vector<Collider*>& into) : found(into) {}
        std::vector<Collider*>& found;
        bool visit(Collider& collider) override {
            found.push_back(&collider);
            return true;
        }
    } collect(result);
    result.clear();
    overlapSphere(center, radius, layerMask, triggers, collect);
    std::sort(result.begin(), result.end(), [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
}

bool PhysicsWorld::touchesSphere(const btCollisionObject& object, const btVector3& c, float radius,
                                 SphereProbe& probe) {
    const btTransform& pose = object.getWorldTransform();
    const btCollisionShape* shape = object.getCollisionShape();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return (pose.getOrigin() - c).length() <= radius + static_cast<const btSphereShape*>(shape)->getRadius();
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 local = pose.invXform(c);
            const btVector3 closest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                    std::clamp(local.z(), -half.z(), half.z()));
            return (local - closest).length() <= radius;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 axis(0, 0, 0);
            axis[capsule->getUpAxis()] = capsule->getHalfHeight();
            const btVector3 local = pose.invXform(c);
            return segmentDistance(local, -axis, axis) <= radius + capsule->getRadius();
        }
        default: {
            // Other shapes ask Bullet, with a sphere object made on the query's first need.
            if (!probe.object) {
                probe.shape = std::make_unique<btSphereShape>(radius);
                probe.object = std::make_unique<btCollisionObject>();
                probe.object->setCollisionShape(probe.shape.get());
                btTransform at;
                at.setIdentity();
                at.setOrigin(c);
                probe.object->setWorldTransform(at);
            }
            TouchCallback touch;
            _bullet->world.contactPairTest(probe.object.get(), const_cast<btCollisionObject*>(&object), touch);
            return touch.touching;
        }
    }
}

void PhysicsWorld::overlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                 QueryTriggerInteraction triggers, OverlapVisitor& visitor) {
    if (radius < 0.0f) return;
    const btVector3 c = toBt(center);
    const btVector3 reach(radius, radius, radius);
    const btDbvtVolume box = btDbvtVolume::FromMM(c - reach, c + reach);
    // A nested query (from a visitor) must not refill the lists this one uses.
    std::vector<btCollisionObject*> found = std::move(_overlapFound);
    std::vector<const btDbvtNode*> stack = std::move(_queryStack);
    found.clear();
    stack.clear();

    // The tree is walked as btDbvt::collideTV walks it. Colliders on the query's layers whose
    // query box meets the query's box have their shapes tested as they come; a visitor that needs
    // only so many (it would stop there) ends the walk once they are found. Visiting waits for the
    // walk's end, so that a visitor may change the world.
    const size_t enough = visitor.enough();
    SphereProbe probe;
    if (_bullet->queries.m_root) stack.push_back(_bullet->queries.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!Intersect(node->volume, box)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            continue;
        }
        auto* object = static_cast<btCollisionObject*>(node->data);
        const ColliderEntry* entry = entryOf(object);
        if (!passes(entry, layerMask, triggers) || !Intersect(queryBoxOf(*entry), box)) continue;
        if (!touchesSphere(*object, c, radius, probe)) continue;
        found.push_back(object);
        if (found.size() == enough) break;
    }
    for (btCollisionObject* object : found)
        if (!visitor.visit(*entryOf(object)->collider)) break;
    _overlapFound = std::move(found);
    _queryStack = std::move(stack);
}

namespace {
struct ClosestFiltered final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t layerMask;
    QueryTriggerInteraction triggers;
    ClosestFiltered(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggerInteraction t)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return passes(entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask, triggers);
    }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = math::normalized(direction);
    if (dir == Vector3(0.0f) || maxDistance <= 0.0f) return std::nullopt;
    // Bullet needs a finite segment; far enough to cover any level.
    const float length = std::min(maxDistance, 1e6f);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    ClosestFiltered callback(from, to, layerMask, triggers);
    // What the world's own ray test does, over the query tree: each collider whose query box the
    // ray meets is tested against its shape; the callback keeps the closest hit.
    struct ShapesOnTheRay final : btDbvt::ICollide {
        ClosestFiltered& callback;
        btTransform from, to;
        btVector3 inverseDirection;
        unsigned int signs[3];
        btScalar length;
        explicit ShapesOnTheRay(ClosestFiltered& c) : callback(c) {
            from.setIdentity();
            from.setOrigin(c.m_rayFromWorld);
            to.setIdentity();
            to.setOrigin(c.m_rayToWorld);
            const btVector3 direction = (c.m_rayToWorld - c.m_rayFromWorld).normalized();
            for (int i = 0; i < 3; ++i) {
                inverseDirection[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
                signs[i] = inverseDirection[i] < btScalar(0);
            }
            length = direction.dot(c.m_rayToWorld - c.m_rayFromWorld);
        }
        void Process(const btDbvtNode* leaf) override {
            if (callback.m_closestHitFraction == btScalar(0)) return;  // nothing can be nearer
            auto* object = static_cast<btCollisionObject*>(leaf->data);
            const ColliderEntry* entry = entryOf(object);
            const btVector3 bounds[2] = {toBt(entry->queryMin), toBt(entry->queryMax)};
            btScalar hitAt = 1;
            if (!btRayAabb2(callback.m_rayFromWorld, inverseDirection, signs, bounds, hitAt, 0, length)) return;
            if (callback.needsCollision(object->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                                callback);
        }
    } shapes(callback);
    btDbvt::rayTest(_bullet->queries.m_root, from, to, shapes);
    if (!callback.hasHit()) return std::nullopt;
    ColliderEntry* entry = entryOf(callback.m_collisionObject);
    if (!entry) return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(callback.m_hitPointWorld);
    hit.normal = math::normalized(fromBt(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = entry->collider;
    hit.rigidbody = entry->collider->attachedRigidbody();
    hit.transform = &entry->collider->transform();
    return hit;
}

}  // namespace engine
