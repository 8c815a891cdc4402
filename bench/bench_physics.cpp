// Costs of physics: sphere queries, ray casts and one fixed step of a busy match.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NearestColliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace {

using namespace engine;

/// A fresh engine for one benchmark, with points to query spread over a 100 x 100 arena.
struct Bed {
    // The fixed seed makes the arena repeat from run to run. The 256 query points are drawn before
    // a benchmark places its own objects, so changing their number shifts every later random
    // position; rawBulletStep makes the same 256 draws to stay in step.
    Bed() {
        Log::setConsoleEnabled(false);
        Random::seed(7);
        engine = std::make_unique<Engine>();
        for (int i = 0; i < 256; ++i) points.push_back(spot(1.0f));
    }
    // Takes two random numbers, x first and then z, because a braced list is evaluated left to
    // right. The height is the caller's and costs no draw unless the caller draws it.
    static Vector3 spot(float y) { return {Random::range(-50.0f, 50.0f), y, Random::range(-50.0f, 50.0f)}; }
    // Walks the points in a ring: after points[255] comes points[0] again, so a benchmark may ask
    // for more points than the 256 stored.
    const Vector3& nextPoint() { return points[next++ % points.size()]; }

    std::unique_ptr<Engine> engine;
    std::vector<Vector3> points;
    size_t next = 0;
};

// Boxes, spheres and capsules in equal shares, on the enemy and collectable layers.
void scatterColliders(int count) {
    // Layer and shape follow different cycles (2 and 3), so six objects cover every combination:
    // box on 9, sphere on 11, capsule on 9, box on 11, sphere on 9, capsule on 11. A count of 100
    // gives 34 boxes, 33 spheres and 33 capsules.
    for (int i = 0; i < count; ++i) {
        SceneObject& o = SceneObject::create("Collider");
        o.setLayer(i % 2 ? 11 : 9);
        o.transform().setPosition(Bed::spot(Random::range(0.0f, 2.0f)));
        switch (i % 3) {
            case 0: o.addComponent<BoxCollider>(); break;
            case 1: o.addComponent<SphereCollider>(); break;
            default: o.addComponent<CapsuleCollider>(); break;
        }
    }
}

void BM_OverlapSphere(benchmark::State& state) {
    Bed bed;
    scatterColliders(static_cast<int>(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        // The mask 1u << 11 selects layer 11, which scatterColliders gives to the odd-numbered
        // objects. Half of the scene is therefore there to be rejected by layer.
        auto hits = Physics::overlapSphere(bed.nextPoint(), 5.0f, 1u << 11);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // The mean number of hits tells whether two runs did comparable work; a time per query means
    // little if the scene became denser or emptier.
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000);

// A crowd on the move, as in a night fight: N kinematic characters (a capsule and a hit-box child
// each) walk about a 30 x 30 field; after each step every one of them looks for the others within
// 5 m. Per iteration one step and N queries.
void BM_OverlapSphereInACrowd(benchmark::State& state) {
    Bed bed;
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> walkers;
    std::vector<Vector3> headings;
    for (int i = 0; i < count; ++i) {
        SceneObject& c = SceneObject::create("Character");
        c.setLayer(11);
        c.transform().setPosition({Random::range(-15.0f, 15.0f), 0.0f, Random::range(-15.0f, 15.0f)});
        c.addComponent<CapsuleCollider>();
        c.addComponent<Rigidbody>().setKinematic(true);
        // The hit box is a child, so it moves with its character and adds a second collider to the
        // step. Its layer 10 lies outside the query mask, so it can't be returned as a hit.
        SceneObject& hitBox = SceneObject::create("HitBox", &c.transform());
        hitBox.setLayer(10);
        hitBox.addComponent<CapsuleCollider>().setTrigger(true);
        walkers.push_back(&c.transform());
        const float a = Random::range(0.0f, 2.0f * math::kPi);
        // A random direction with a length of 0.07, which is added to the position once per
        // iteration. The speed is thus per step and doesn't depend on dt.
        headings.emplace_back(std::cos(a) * 0.07f, 0.0f, std::sin(a) * 0.07f);
    }
    const float dt = Time::fixedDeltaTime();
    size_t found = 0;
    // Constructed once the crowd stands, so building the scene falls outside the meter's lifetime.
    bench::AllocationMeter meter(state);
    for (auto _ : state) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            Vector3 p = walkers[i]->position() + headings[i];
            // The walker may stand just outside the field for one step, as the heading turns but p
            // is still used. From x = 14.95 with 0.07 it goes to 15.02, turns, and the next step
            // brings it back to 14.95, so it doesn't get stuck flipping at the edge.
            if (std::abs(p.x) > 15.0f) headings[i].x = -headings[i].x;
            if (std::abs(p.z) > 15.0f) headings[i].z = -headings[i].z;
            walkers[i]->setPosition(p);
        }
        // The step comes after all walkers have moved and before the first search, so the searches
        // of one iteration all see the same finished positions.
        bed.engine->step(dt);
        for (Transform* w : walkers) {
            // A fresh search object on the stack receives the hits, in place of the container that
            // BM_OverlapSphere gets back. Layer 11 is also the walker's own layer, and nothing
            // here excludes its own capsule from the search.
            NearestColliders<2> search(w->position());
            Physics::overlapSphere(w->position(), 5.0f, search, 1u << 11);
            found += search.count();
        }
    }
    // There is one query per walker and iteration, hence the product: 10 iterations with 50
    // walkers are divided by 500.
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations() * walkers.size());
}
BENCHMARK(BM_OverlapSphereInACrowd)->Arg(50)->Arg(200);

void BM_Raycast(benchmark::State& state) {
    Bed bed;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = SceneObject::create("Building");
        // Centred at y = 1 and 2 high, a building spans y from 0 to 2. The rays start at y = 1 and
        // run level, so whether they hit depends on x and z alone.
        o.transform().setPosition(Bed::spot(1.0f));
        o.addComponent<BoxCollider>().setSize({3, 2, 3});
    }
    std::vector<Vector3> directions;
    // 97 has no common factor with the 256 start points, so the two rings drift against each other
    // and a pairing of point and direction returns only after 97 * 256 = 24832 casts.
    for (int i = 0; i < 97; ++i) {
        const float a = Random::range(0.0f, 2.0f * math::kPi);
        directions.emplace_back(std::cos(a), 0.0f, std::sin(a));
    }
    size_t hits = 0, n = 0;
    for (auto _ : state) {
        auto hit = Physics::raycast(bed.nextPoint(), directions[n++ % directions.size()], 100.0f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100);

using bench::AllocationMeter;

// One frame holding one fixed step: 50 characters moved by their transforms (kinematic bodies
// with a capsule and a hit-box trigger child), 20 projectiles flying as trigger spheres, on a
// ground with 30 buildings; contacts included.
void BM_PhysicsStep(benchmark::State& state) {
    Bed bed;
    SceneObject& ground = SceneObject::create("Ground");
    // Half a unit down with a height of 1 puts the top of the ground at y = 0. The buildings, 4
    // high and centred at y = 2, stand exactly on it.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({100, 1, 100});
    for (int i = 0; i < 30; ++i) {
        SceneObject& b = SceneObject::create("Building");
        b.setLayer(13);
        b.transform().setPosition(Bed::spot(2.0f));
        b.addComponent<BoxCollider>().setSize({4, 4, 4});
    }
    std::vector<Transform*> characters;
    // Positions are drawn for buildings, then characters, then projectiles. rawBulletStep draws in
    // the same order, so a random call added or moved here must be matched there or the two scenes
    // no longer compare.
    for (int i = 0; i < 50; ++i) {
        SceneObject& c = SceneObject::create("Character");
        c.setLayer(11);
        c.transform().setPosition(Bed::spot(1.0f));
        c.addComponent<CapsuleCollider>();
        c.addComponent<Rigidbody>().setKinematic(true);
        SceneObject& hitBox = SceneObject::create("HitBox", &c.transform());
        hitBox.setLayer(10);
        auto& box = hitBox.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({1, 2, 1});
        characters.push_back(&c.transform());
    }
    std::vector<Rigidbody*> projectiles;
    for (int i = 0; i < 20; ++i) {
        SceneObject& p = SceneObject::create("Projectile");
        p.transform().setPosition(Bed::spot(1.0f));
        auto& sphere = p.addComponent<SphereCollider>();
        sphere.setRadius(0.1f);
        sphere.setTrigger(true);
        auto& rb = p.addComponent<Rigidbody>();
        // Without gravity and with no vertical velocity a projectile stays at y = 1, level with
        // the characters, and keeps crossing their boxes for as long as the benchmark runs.
        rb.setUseGravity(false);
        rb.setVelocity({Random::range(-20.0f, 20.0f), 0.0f, Random::range(-20.0f, 20.0f)});
        projectiles.push_back(&rb);
    }
    const float dt = Time::fixedDeltaTime();
    int frame = 0;
    for (int warm = 0; warm < 50; ++warm) bed.engine->step(dt);  // pairs and buffers settle
    AllocationMeter meter(state);
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < characters.size(); ++i) {
            // The direction turns by 0.02 radians a frame while the stride is 0.1, so a character
            // walks a circle of radius 0.1 / 0.02 = 5 and closes it after about 314 frames. Adding
            // i gives neighbours different phases.
            const float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            characters[i]->translate(Vector3(std::cos(a), 0.0f, std::sin(a)) * 0.1f, Space::World);
        }
        for (Rigidbody* rb : projectiles) {
            Transform& t = rb->transform();
            const Vector3 p = t.position();
            // A projectile that leaves the arena reappears on the opposite side, slightly inside:
            // (51, 10) becomes (-45.9, -9). Its velocity is untouched, so it flies inward again,
            // and the load doesn't fade as the benchmark goes on.
            if (std::abs(p.x) > 50.0f || std::abs(p.z) > 50.0f) t.setPosition({-p.x * 0.9f, p.y, -p.z * 0.9f});
        }
        bed.engine->step(dt);
    }
}
BENCHMARK(BM_PhysicsStep);

// ---- the same step written directly against Bullet, as the yardstick of BM_PhysicsStep ----------

/// What the raw step knows of each object: the same facts the project's pair filter reads.
struct RawInfo {
    int id = 0;          // creation order, for a stable pair key
    int owner = 0;       // the object it belongs to
    int body = -1;       // the moving body it follows (-1: static)
    // True for the projectiles, which Bullet moves itself. The characters are kinematic, placed
    // from outside, and leave it false.
    bool simulated = false;
    bool trigger = false;
    int layer = 0;
};

// The project's broadphase rule: no static pairs, solid pairs only with a simulated body, nothing
// inside one object or one body, and the layer matrix (all layers collide in this scene).
struct RawFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const RawInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b = static_cast<const RawInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // An object without a RawInfo is let through, so the user pointer has to be set before the
        // object is added to the world: adding can already ask this filter about pairs.
        if (!a || !b) return true;
        if (a->body < 0 && b->body < 0) return false;
        // Drops kinematic capsules against walls, ground and one another. A hit box or projectile
        // passes this test because it is a trigger.
        if (!a->trigger && !b->trigger && !a->simulated && !b->simulated) return false;
        if (a->owner == b->owner) return false;
        // A character's capsule and hit box have different owners, so the owner test lets them
        // pass; the shared body stops them here. The first character has owners 31 and 32 but body
        // 0 for both.
        if (a->body >= 0 && a->body == b->body) return false;
        return true;
    }
};

/// The raw step over `broadphase`: Bullet's tree or its sweep-and-prune.
void rawBulletStep(benchmark::State& state, btBroadphaseInterface& broadphase) {
    Log::setConsoleEnabled(false);
    Random::seed(7);
    for (int i = 0; i < 256; ++i) Bed::spot(1.0f);  // the project bench draws its query points first

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    RawFilter filter;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes the bounding boxes of active objects only, leaving out the sleeping
    // ground and buildings. Whatever is moved by hand gets its box refreshed with
    // updateSingleAabb.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<RawInfo>> infos;
    int nextId = 0;
    // Each RawInfo has its own allocation, so the returned pointer stays valid when the vector
    // grows. Bullet keeps it as a bare user pointer, and infos remains the owner.
    auto info = [&](int owner, int body, bool simulated, bool trigger, int layer) {
        infos.push_back(std::make_unique<RawInfo>(RawInfo{nextId++, owner, body, simulated, trigger, layer}));
        return infos.back().get();
    };
    auto box = [&](const btVector3& half) {
        auto shape = std::make_unique<btBoxShape>(half);
        // The margin is a tenth of the smallest half extent, capped at 0.04. Half extents here are
        // 0.5 or more, giving at least 0.05, so the cap applies; a half extent of 0.1 would get
        // 0.01.
        shape->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.1f));
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    };
    auto staticObject = [&](btCollisionShape* shape, const btVector3& at, RawInfo* i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        btTransform pose(btQuaternion::getIdentity(), at);
        o->setWorldTransform(pose);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setUserPointer(i);
        // Shape, pose and user pointer come first, since adding computes the bounding box and may
        // filter pairs. With a filter callback installed, RawFilter decides the pairs rather than
        // these group and mask bits.
        world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        o->forceActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(o));
    };

    int owner = 0;
    // Bullet's box takes half extents, so 50, 0.5, 50 is the same 100 x 1 x 100 ground. Owners run
    // from 0 for the ground through 1 to 30 for the buildings.
    staticObject(box({50, 0.5f, 50}), {0, -0.5f, 0}, info(owner++, -1, false, false, 0));
    for (int i = 0; i < 30; ++i) {
        const Vector3 p = Bed::spot(2.0f);
        staticObject(box({2, 2, 2}), {p.x, p.y, p.z}, info(owner++, -1, false, false, 13));
    }
    // Characters: a kinematic capsule body and a kinematic trigger box child at the same place.
    struct Character {
        btRigidBody* body;
        btCollisionObject* hitBox;
        btVector3 position;
    };
    std::vector<Character> characters;
    int nextBody = 0;
    for (int i = 0; i < 50; ++i) {
        const Vector3 p = Bed::spot(1.0f);
        const btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        // Bullet's capsule height excludes the caps: radius 0.5 and height 1 make a capsule 2
        // tall.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shapes.back().get());
        ci.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(ci);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // The body is moved by hand, and Bullet would let an idle one fall asleep and skip it.
        // Staying active keeps its box and its pairs up to date.
        body->setActivationState(DISABLE_DEACTIVATION);
        const int bodyId = nextBody++;
        body->setUserPointer(info(owner, bodyId, false, false, 11));
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        auto hit = std::make_unique<btCollisionObject>();
        hit->setCollisionShape(box({0.5f, 1.0f, 0.5f}));
        hit->setWorldTransform(pose);
        hit->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        hit->setUserPointer(info(owner + 1, bodyId, false, true, 10));
        world.addCollisionObject(hit.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        hit->forceActivationState(DISABLE_DEACTIVATION);
        owner += 2;
        // Holds bare pointers; objects takes ownership right after. Moving a unique_ptr doesn't
        // move the object, so they remain valid.
        characters.push_back({body.get(), hit.get(), pose.getOrigin()});
        objects.push_back(std::move(body));
        objects.push_back(std::move(hit));
    }
    // Projectiles: dynamic trigger spheres without gravity.
    std::vector<btRigidBody*> projectiles;
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = Bed::spot(1.0f);
        shapes.push_back(std::make_unique<btSphereShape>(0.1f));
        btVector3 inertia(0, 0, 0);
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shapes.back().get(), inertia);
        ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        ci.m_angularDamping = 0.05f;
        auto body = std::make_unique<btRigidBody>(ci);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserPointer(info(owner++, nextBody++, true, true, 0));
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Adding a body gives it the world's gravity, as this flag isn't set yet. Gravity must
        // therefore be zeroed after addRigidBody; set earlier, the zero would be overwritten.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(Random::range(-20.0f, 20.0f), 0.0f, Random::range(-20.0f, 20.0f)));
        projectiles.push_back(body.get());
        objects.push_back(std::move(body));
    }

    // Touching pairs as sorted keys, kept from step to step to find the ones that begin and end.
    std::vector<uint64_t> touching, previous, changes;
    std::vector<btVector3> readBack(projectiles.size());
    const float dt = Time::fixedDeltaTime();
    int frame = 0;
    auto oneStep = [&] {
        ++frame;
        for (size_t i = 0; i < characters.size(); ++i) {
            Character& c = characters[i];
            const float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            c.position += btVector3(std::cos(a), 0.0f, std::sin(a)) * 0.1f;
            const btTransform pose(btQuaternion::getIdentity(), c.position);
            c.body->setWorldTransform(pose);
            // Bullet derives a kinematic body's velocity from the difference between its two
            // transforms. Writing the same pose to both makes the move a plain jump with no
            // velocity.
            c.body->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(c.body);
            c.hitBox->setWorldTransform(pose);
            c.hitBox->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(c.hitBox);
        }
        for (btRigidBody* rb : projectiles) {
            const btVector3 p = rb->getWorldTransform().getOrigin();
            if (std::abs(p.x()) > 50.0f || std::abs(p.z()) > 50.0f) {
                const btTransform pose(rb->getWorldTransform().getRotation(), btVector3(-p.x() * 0.9f, p.y(), -p.z() * 0.9f));
                rb->setWorldTransform(pose);
                rb->setInterpolationWorldTransform(pose);
                world.updateSingleAabb(rb);
            }
        }
        // With zero substeps Bullet advances exactly once by dt, without its internal clock
        // splitting or saving up time.
        world.stepSimulation(dt, 0);
        for (size_t i = 0; i < projectiles.size(); ++i) readBack[i] = projectiles[i]->getWorldTransform().getOrigin();
        touching.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const auto* a = static_cast<const RawInfo*>(manifold->getBody0()->getUserPointer());
            const auto* b = static_cast<const RawInfo*>(manifold->getBody1()->getUserPointer());
            if (!a || !b || (!a->trigger && !b->trigger && !a->simulated && !b->simulated)) continue;
            bool touches = false;
            // A manifold can exist for boxes that merely overlap, or hold points that are still
            // apart. A gap of 0.005 counts as touching, one of 0.015 doesn't.
            for (int p = 0; p < manifold->getNumContacts(); ++p) touches |= manifold->getContactPoint(p).getDistance() <= 0.01f;
            if (!touches) continue;
            // Smaller id in the high half, larger in the low half, so a pair has one key whichever
            // body comes first: ids 7 and 3 both ways give 3 << 32 | 7.
            const auto lo = static_cast<uint64_t>(std::min(a->id, b->id)), hi = static_cast<uint64_t>(std::max(a->id, b->id));
            touching.push_back(lo << 32 | hi);
        }
        // The set difference needs both inputs sorted; previous was sorted in its own step. Pairs
        // {A, B} before and {B, C} now leave {A, C}: one ended, one begun.
        std::sort(touching.begin(), touching.end());
        changes.clear();
        std::set_symmetric_difference(touching.begin(), touching.end(), previous.begin(), previous.end(),
                                      std::back_inserter(changes));
        // Must follow the comparison. Swapping also hands the old buffer back for reuse, so its
        // capacity is kept.
        std::swap(touching, previous);
    };
    for (int warm = 0; warm < 50; ++warm) oneStep();
    size_t changed = 0;
    {
        // The inner block ends the meter before the counters are written and the world is taken
        // apart.
        AllocationMeter meter(state);
        for (auto _ : state) {
            oneStep();
            changed += changes.size();
        }
    }
    state.counters["changes/step"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(readBack.data());
    // The objects are destroyed before the world, because they were declared after it, and the
    // world's destructor still visits whatever it contains. Taking everything out first keeps it
    // from reaching freed memory. upcast gives null for the plain collision objects.
    for (auto& o : objects) {
        if (auto* body = btRigidBody::upcast(o.get())) world.removeRigidBody(body);
        else world.removeCollisionObject(o.get());
    }
}

void BM_RawBulletStep(benchmark::State& state) {
    // Declared in the caller so that it outlives the world that works on it.
    btDbvtBroadphase tree;
    rawBulletStep(state, tree);
}
BENCHMARK(BM_RawBulletStep);

/// The same with sweep-and-prune over the scene's bounds (the 100 x 100 arena, with a margin),
/// sized for as many colliders as the project's world takes.
void BM_RawBulletStepSweepAndPrune(benchmark::State& state) {
    // The handle limit is fixed at construction. The scene needs 151: one ground, 30 buildings,
    // two for each of 50 characters and 20 projectiles.
    bt32BitAxisSweep3 sweep(btVector3(-60.0f, -10.0f, -60.0f), btVector3(60.0f, 20.0f, 60.0f), 16384);
    rawBulletStep(state, sweep);
}
BENCHMARK(BM_RawBulletStepSweepAndPrune);

}  // namespace

BENCHMARK_MAIN();
