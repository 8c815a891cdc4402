#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NearestColliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records every contact callback of its object as "kind:otherName".
class ContactRecorder : public Component {
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& other) override { events.push_back("TriggerEnter:" + other.name()); }
    void onTriggerExit(Collider& other) override { events.push_back("TriggerExit:" + other.name()); }
    void onCollisionEnter(const Collision& c) override { events.push_back("CollisionEnter:" + c.collider->name()); }
    void onCollisionExit(const Collision& c) override { events.push_back("CollisionExit:" + c.collider->name()); }
};

class PhysicsTest : public testing_support::EngineFixture {
protected:
    SceneObject& box(const std::string& name, Vector3 at, int layer = 0, Vector3 size = Vector3(1.0f)) {
        SceneObject& o = makeObject(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    SceneObject& sphere(const std::string& name, Vector3 at, float radius = 0.5f, int layer = 0) {
        SceneObject& o = makeObject(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o;
    }
    void fixedSteps(int count) { step(count, Time::fixedDeltaTime()); }
};

std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (auto* c : colliders) out.push_back(c->name());
    return out;
}

}  // namespace

TEST_F(PhysicsTest, OverlapSphereFiltersByLayerAndOrdersByCreation) {
    box("C", {2, 0, 0}, 11);
    box("A", {-2, 0, 0}, 11);
    box("B", {0, 0, 2}, 7);
    sphere("Far", {20, 0, 0}, 0.5f, 11);
    sphere("D", {0, 0, -2}, 0.5f, 11);

    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2.0f)), (std::vector<std::string>{"C", "A", "B", "D"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2.0f, 1u << 11)), (std::vector<std::string>{"C", "A", "D"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2.0f, (1u << 7) | (1u << 13))), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 2.0f, 1u << 13).empty());
}

TEST_F(PhysicsTest, OverlapSphereIntoAReusedVectorReplacesItsContents) {
    box("C", {2, 0, 0}, 11);
    box("A", {-2, 0, 0}, 11);
    box("B", {0, 0, 2}, 7);
    std::vector<Collider*> found;
    Physics::overlapSphere({0, 0, 0}, 2.0f, found, 1u << 11);
    EXPECT_EQ(names(found), (std::vector<std::string>{"C", "A"}));
    const Collider* const* storage = found.data();
    Physics::overlapSphere({0, 0, 0}, 2.0f, found, 1u << 7);
    EXPECT_EQ(names(found), (std::vector<std::string>{"B"}));
    EXPECT_EQ(found.data(), storage);  // the storage is kept, nothing new is allocated
    Physics::overlapSphere({0, 0, 0}, 2.0f, found, 1u << 13);
    EXPECT_TRUE(found.empty());
    Physics::overlapSphere({0, 0, 0}, -1.0f, found);
    EXPECT_TRUE(found.empty());
}

// The visitor form picks what a stable sort of the full, creation-ordered result by distance
// would put first, ties going to the older collider, and can stop at a count.
TEST_F(PhysicsTest, NearestCollidersMatchAStableSortByDistance) {
    Random::seed(3);
    // Equal distances on purpose (the ring at 2) next to scattered ones.
    box("Self", {0, 0, 0}, 11);
    sphere("RingE", {2, 0, 0}, 0.1f, 11);
    sphere("Scattered1", {1.5f, 0, 1.0f}, 0.1f, 11);
    sphere("RingW", {-2, 0, 0}, 0.1f, 11);
    sphere("RingN", {0, 0, 2}, 0.1f, 11);
    for (int i = 0; i < 20; ++i)
        sphere("Random" + std::to_string(i), {Random::range(-3.0f, 3.0f), 0, Random::range(-3.0f, 3.0f)}, 0.1f, 11);
    sphere("OtherLayer", {0.5f, 0, 0}, 0.1f, 7);

    for (const Vector3 from : {Vector3(0.0f), Vector3(2.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -2.0f)}) {
        std::vector<Collider*> sorted = Physics::overlapSphere(from, 4.0f, 1u << 11);
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Collider* a, const Collider* b) {
            return glm::distance(from, a->transform().position()) < glm::distance(from, b->transform().position());
        });
        ASSERT_GE(sorted.size(), 3u);
        NearestColliders<3> nearest(from);
        Physics::overlapSphere(from, 4.0f, nearest, 1u << 11);
        EXPECT_EQ(nearest.count(), sorted.size()) << math::toString(from);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(nearest.nearest(i), sorted[i]) << math::toString(from) << " #" << i;
    }

    sphere("Inner", {0.2f, 0, 0}, 0.1f, 9);

    NearestColliders<2> fewer(Vector3(0.0f));
    Physics::overlapSphere(Vector3(0.0f), 0.3f, fewer, 1u << 9);
    EXPECT_EQ(fewer.count(), 1u);
    EXPECT_EQ(fewer.nearest(0)->name(), "Inner");
    EXPECT_EQ(fewer.nearest(1), nullptr);

    NearestColliders<1> atLeastTwo(Vector3(0.0f), 2);
    Physics::overlapSphere(Vector3(0.0f), 4.0f, atLeastTwo, 1u << 11);
    EXPECT_EQ(atLeastTwo.count(), 2u);  // stopped at two of the many in range

    // A search that stops early counts only shapes that touch the sphere, not those merely in its
    // box: spheres in the box's corners come first in creation and stay out of the count.
    const Vector3 far(50, 0, 50);
    for (const float x : {-1.9f, 1.9f})
        for (const float y : {-1.9f, 1.9f})
            for (const float z : {-1.9f, 1.9f}) sphere("Corner", far + Vector3(x, y, z), 0.1f, 11);
    for (size_t inRange = 1; inRange <= 3; ++inRange) {
        sphere("Near" + std::to_string(inRange), far + Vector3(0.3f * static_cast<float>(inRange), 0, 0), 0.1f, 11);
        NearestColliders<1> two(far, 2);
        Physics::overlapSphere(far, 2.0f, two, 1u << 11);
        EXPECT_EQ(two.count(), std::min<size_t>(inRange, 2)) << inRange << " in range";
    }
}

TEST_F(PhysicsTest, NearestCollidersBreakEqualDistancesByCreation) {
    sphere("East", {2, 0, 0}, 0.1f, 11);
    sphere("West", {-2, 0, 0}, 0.1f, 11);
    sphere("North", {0, 0, 2}, 0.1f, 11);
    NearestColliders<3> nearest(Vector3(0.0f));
    Physics::overlapSphere(Vector3(0.0f), 3.0f, nearest, 1u << 11);
    ASSERT_EQ(nearest.count(), 3u);
    EXPECT_EQ(nearest.nearest(0)->name(), "East");
    EXPECT_EQ(nearest.nearest(1)->name(), "West");
    EXPECT_EQ(nearest.nearest(2)->name(), "North");
}

TEST_F(PhysicsTest, OverlapSphereBoundaryIsExactPerShape) {
    // Box face at x = 0.5, sphere surface at x = 10.5, capsule side at x = 20.5, mesh at y = 0.
    box("Box", {0, 0, 0});
    sphere("Ball", {10, 0, 0});
    SceneObject& capsule = makeObject("Capsule");
    capsule.transform().setPosition({20, 0, 0});
    capsule.addComponent<CapsuleCollider>();
    SceneObject& ground = makeObject("Ground");
    ground.transform().setPosition({40, 0, 0});
    ground.addComponent<MeshCollider>().setSharedMesh(Primitives::createMesh(PrimitiveType::Plane));

    struct Case {
        Vector3 center;
        float radius;
        bool hit;
    } cases[] = {
        {{1.5f, 0, 0}, 0.99f, false}, {{1.5f, 0, 0}, 1.01f, true},  {{11.5f, 0, 0}, 0.99f, false},
        {{11.5f, 0, 0}, 1.01f, true}, {{21.5f, 0, 0}, 0.99f, false}, {{21.5f, 0, 0}, 1.01f, true},
        {{20, 1.5f, 0}, 0.49f, false}, {{20, 1.5f, 0}, 0.51f, true}, {{40, 1.0f, 0}, 0.9f, false},
        {{40, 1.0f, 0}, 1.1f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Physics::overlapSphere(c.center, c.radius).empty(), c.hit)
            << math::toString(c.center) << " r=" << c.radius;
}

TEST_F(PhysicsTest, OverlapSphereSkipsDisabledCollidersAndOptionallyTriggers) {
    SceneObject& a = box("A", {0, 0, 0});
    box("T", {1, 0, 0}).getComponent<BoxCollider>()->setTrigger(true);
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"A", "T"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"A"}));
    a.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"T"}));
    a.setActive(false);
    a.getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"T"}));
}

TEST_F(PhysicsTest, RaycastReturnsNearestHitWithinDistanceAndMask) {
    box("Near", {0, 0, 5}, 13);
    box("Far", {0, 0, 10}, 7);

    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->transform, &hit->collider->transform());

    auto masked = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 7);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->name(), "Far");

    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(PhysicsTest, RaycastSeesMovedCollidersAfterAStepOrSync) {
    SceneObject& target = box("Target", {0, 0, 5});
    target.transform().setPosition({50, 0, 5});
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    target.transform().setPosition({0, 0, 5});
    fixedSteps(1);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ImpulseMovesBodyAndGravityCanBeOff) {
    SceneObject& ball = sphere("Ball", {0, 10, 0});
    auto& rb = ball.addComponent<Rigidbody>();
    rb.setMass(2.0f);
    rb.setUseGravity(false);
    rb.addForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);  // impulse / mass
    fixedSteps(50);                              // one second
    EXPECT_NEAR(ball.transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(ball.transform().position().y, 10.0f, 1e-4f);

    rb.setUseGravity(true);
    fixedSteps(10);
    EXPECT_LT(ball.transform().position().y, 9.9f);
}

TEST_F(PhysicsTest, FrozenAxesIgnoreImpulsesAndGravity) {
    SceneObject& ball = sphere("Ball", {0, 10, 0});
    auto& rb = ball.addComponent<Rigidbody>();
    rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionX |
                      RigidbodyConstraints::FreezeRotation);
    rb.addForce({5, 0, 5}, ForceMode::VelocityChange);
    rb.setAngularVelocity({3, 3, 3});
    fixedSteps(25);
    const Vector3 p = ball.transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_NEAR(p.z, 2.5f, 0.05f);
    EXPECT_NEAR(math::angle(ball.transform().rotation(), math::identity()), 0.0f, 1e-3f);

    rb.setConstraints(RigidbodyConstraints::FreezeAll);
    fixedSteps(10);
    EXPECT_NEAR(ball.transform().position().z, p.z, 1e-4f);
}

TEST_F(PhysicsTest, BodyRestsOnStaticGroundAndReportsCollisionOnce) {
    box("Ground", {0, -0.5f, 0}, 0, {20, 1, 20});
    SceneObject& ball = sphere("Ball", {0, 2, 0});
    ball.addComponent<Rigidbody>();
    auto& recorder = ball.addComponent<ContactRecorder>();
    fixedSteps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"CollisionEnter:Ground"}));
}

TEST_F(PhysicsTest, TriggerEnterAndExitPairForMovingKinematicBody) {
    SceneObject& zone = box("Zone", {0, 0, 0}, 0, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneEvents = zone.addComponent<ContactRecorder>();

    SceneObject& walker = sphere("Walker", {-5, 0, 0});
    walker.addComponent<Rigidbody>().setKinematic(true);
    auto& walkerEvents = walker.addComponent<ContactRecorder>();

    for (float x = -5.0f; x <= 5.0f; x += 0.5f) {
        walker.transform().setPosition({x, 0, 0});
        fixedSteps(1);
    }
    EXPECT_EQ(zoneEvents.events, (std::vector<std::string>{"TriggerEnter:Walker", "TriggerExit:Walker"}));
    EXPECT_EQ(walkerEvents.events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
}

TEST_F(PhysicsTest, OverlappingZonesEachReportOneEnterAndOneExitInOrder) {
    // Zones overlap along the walk, so pairs begin and end while others go on: every step compares
    // several touching pairs with the last step's.
    std::vector<ContactRecorder*> zones;
    for (int i = 0; i < 4; ++i) {
        SceneObject& zone = box("Zone" + std::to_string(i), {static_cast<float>(i) * 1.5f, 0, 0}, 0, {2, 2, 2});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        zones.push_back(&zone.addComponent<ContactRecorder>());
    }
    SceneObject& walker = sphere("Walker", {-5, 0, 0});
    walker.addComponent<Rigidbody>().setKinematic(true);
    auto& walkerEvents = walker.addComponent<ContactRecorder>();
    SceneObject& other = sphere("Other", {10, 0, 0});
    other.addComponent<Rigidbody>().setKinematic(true);

    for (float x = -5.0f; x <= 12.0f; x += 0.25f) {
        walker.transform().setPosition({x, 0, 0});
        other.transform().setPosition({7.0f - x, 0, 0});
        fixedSteps(1);
    }
    for (ContactRecorder* zone : zones) {
        const std::vector<std::string>& e = zone->events;
        EXPECT_EQ(std::count(e.begin(), e.end(), "TriggerEnter:Walker"), 1);
        EXPECT_EQ(std::count(e.begin(), e.end(), "TriggerExit:Walker"), 1);
        EXPECT_EQ(std::count(e.begin(), e.end(), "TriggerEnter:Other"), 1);
        EXPECT_EQ(std::count(e.begin(), e.end(), "TriggerExit:Other"), 1);
        EXPECT_EQ(e.size(), 4u);
    }
    EXPECT_EQ(walkerEvents.events,
              (std::vector<std::string>{"TriggerEnter:Zone0", "TriggerEnter:Zone1", "TriggerEnter:Zone2", "TriggerExit:Zone0",
                                        "TriggerEnter:Zone3", "TriggerExit:Zone1", "TriggerExit:Zone2", "TriggerExit:Zone3"}));
}

TEST_F(PhysicsTest, StaticCollidersReportNothingToEachOther) {
    SceneObject& zone = box("Zone", {0, 0, 0});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& events = zone.addComponent<ContactRecorder>();
    box("Wall", {0.2f, 0, 0});
    fixedSteps(5);
    EXPECT_TRUE(events.events.empty());
}

// A collider that leaves the world while touching a trigger ends the contact at once.
class TriggerLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TriggerLeaveTest, ExitIsDeliveredWhenColliderLeavesWhileInside) {
    SceneObject& zone = box("Zone", {0, 0, 0}, 0, {4, 4, 4});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& events = zone.addComponent<ContactRecorder>();
    SceneObject& visitor = sphere("Visitor", {0, 0, 0});
    visitor.addComponent<Rigidbody>().setKinematic(true);
    fixedSteps(2);
    ASSERT_EQ(events.events, (std::vector<std::string>{"TriggerEnter:Visitor"}));

    switch (GetParam()) {
        case 0: visitor.getComponent<SphereCollider>()->setEnabled(false); break;
        case 1: visitor.setActive(false); break;
        case 2: Object::destroy(&visitor); break;
    }
    step(1);
    fixedSteps(3);
    EXPECT_EQ(events.events, (std::vector<std::string>{"TriggerEnter:Visitor", "TriggerExit:Visitor"}));
}

INSTANTIATE_TEST_SUITE_P(DisabledDeactivatedDestroyed, TriggerLeaveTest, ::testing::Values(0, 1, 2));

TEST_F(PhysicsTest, ContactsReachTheRigidbodyObjectOfAChildCollider) {
    SceneObject& zone = box("Zone", {0, 0, 0}, 0, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    SceneObject& character = makeObject("Character");
    character.transform().setPosition({0, 0, 10});
    character.addComponent<Rigidbody>().setKinematic(true);
    auto& owner = character.addComponent<ContactRecorder>();
    SceneObject& hitBox = makeObject("HitBox", &character.transform());
    hitBox.addComponent<BoxCollider>();
    auto& child = hitBox.addComponent<ContactRecorder>();

    fixedSteps(1);
    character.transform().setPosition({0, 0, 0});
    fixedSteps(2);
    EXPECT_EQ(child.events, (std::vector<std::string>{"TriggerEnter:Zone"}));
    EXPECT_EQ(owner.events, (std::vector<std::string>{"TriggerEnter:Zone"}));
}

TEST_F(PhysicsTest, LayerMatrixStopsContacts) {
    Physics::settings().ignoreLayerCollision(7, 9);
    SceneObject& pickUp = box("PickUp", {0, 0, 0}, 9);
    pickUp.getComponent<BoxCollider>()->setTrigger(true);
    auto& events = pickUp.addComponent<ContactRecorder>();
    SceneObject& player = sphere("Player", {0, 0, 0}, 0.5f, 7);
    player.addComponent<Rigidbody>().setKinematic(true);
    fixedSteps(3);
    EXPECT_TRUE(events.events.empty());
    player.setLayer(11);
    fixedSteps(2);
    EXPECT_EQ(events.events, (std::vector<std::string>{"TriggerEnter:Player"}));
}

TEST_F(PhysicsTest, MeshColliderRebuildsWhenItsMeshIsSetAgain) {
    auto mesh = Primitives::createMesh(PrimitiveType::Plane);
    SceneObject& ground = makeObject("Ground");
    auto& collider = ground.addComponent<MeshCollider>();
    collider.setSharedMesh(mesh);
    step(1);
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}));

    auto raised = mesh->vertices();
    for (auto& v : raised) v.y = 3.0f;
    mesh->setVertices(raised);
    step(1);
    EXPECT_NEAR(Physics::raycast({0, 5, 0}, {0, -1, 0})->point.y, 0.0f, 1e-3f);  // a copy was taken

    const int before = collider.rebuildCount();
    collider.setSharedMesh(nullptr);
    collider.setSharedMesh(mesh);
    step(1);
    EXPECT_GT(collider.rebuildCount(), before);
    EXPECT_NEAR(Physics::raycast({0, 5, 0}, {0, -1, 0})->point.y, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, AColliderSwitchedOffAndOnComesBackWithWhatChangedMeanwhile) {
    // The top of a unit box at the origin as a ray from above finds it, after the box was
    // switched off, changed (or not) and switched on again.
    struct Case {
        const char* name;
        void (*change)(SceneObject&);
        float top;  // NaN: the ray misses
    } cases[] = {
        {"nothing changed", [](SceneObject&) {}, 0.5f},
        {"a bigger size", [](SceneObject& o) { o.getComponent<BoxCollider>()->setSize(Vector3(3.0f)); }, 1.5f},
        {"a moved centre", [](SceneObject& o) { o.getComponent<BoxCollider>()->setCenter({0, 1, 0}); }, 1.5f},
        {"a larger scale", [](SceneObject& o) { o.transform().setLocalScale(Vector3(4.0f)); }, 2.0f},
        {"moved away", [](SceneObject& o) { o.transform().setPosition({10, 0, 0}); }, std::nanf("")},
        {"made a trigger", [](SceneObject& o) { o.getComponent<BoxCollider>()->setTrigger(true); }, std::nanf("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = box("Box", {0, 0, 0});
        auto* collider = o.getComponent<BoxCollider>();
        fixedSteps(1);
        ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}));
        for (int round = 0; round < 2; ++round) {  // the second time round reuses what was kept
            collider->setEnabled(false);
            EXPECT_FALSE(collider->isInWorld());
            if (round == 1) c.change(o);
            collider->setEnabled(true);
            fixedSteps(1);
        }
        const auto hit = Physics::raycast({0, 5, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore);
        if (std::isnan(c.top)) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
        }
        Object::destroyImmediate(&o);
    }
}

TEST_F(PhysicsTest, ABodyWhoseColliderComesBackStartsFromRestWhereItsTransformIs) {
    SceneObject& ball = sphere("Ball", {0, 10, 0});
    auto& rb = ball.addComponent<Rigidbody>();
    auto* collider = ball.getComponent<SphereCollider>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fixedSteps(20);
        EXPECT_LT(rb.velocity().y, -1.0f);  // falling
        collider->setEnabled(false);
        ball.transform().setPosition({0, 10, 0});
        collider->setEnabled(true);
        EXPECT_EQ(rb.velocity(), Vector3(0.0f));
        fixedSteps(1);
        EXPECT_NEAR(ball.transform().position().y, 10.0f, 0.05f);
    }
}

TEST(PhysicsSettingsTest, LoadsLayerNamesAndIgnoredPairs) {
    PhysicsSettings settings;
    settings.loadJson(R"({"gravity":[0,-20,0],"layers":{"7":"Player","9":"Collectable"},
                         "ignoredCollisions":[["Player","Collectable"],[7,7]]})");
    EXPECT_EQ(settings.layerToName(7), "Player");
    EXPECT_EQ(settings.nameToLayer("Collectable"), 9);
    EXPECT_EQ(settings.nameToLayer("Nope"), -1);
    EXPECT_FALSE(settings.layersCollide(7, 9));
    EXPECT_FALSE(settings.layersCollide(9, 7));
    EXPECT_FALSE(settings.layersCollide(7, 7));
    EXPECT_TRUE(settings.layersCollide(9, 9));
    EXPECT_FLOAT_EQ(settings.gravity().y, -20.0f);

    for (const char* bad : {"[]", "{\"layers\":{\"40\":\"X\"}}", "{\"ignoredCollisions\":[[\"Ghost\",1]]}", "{"})
        EXPECT_THROW(settings.loadJson(bad, "test.json"), EngineError) << bad;
    EXPECT_EQ(settings.layerToName(7), "Player");  // a failed load changes nothing
}

TEST(PhysicsSettingsTest, TheGamesDocumentNamesItsLayers) {
    const char* assets = std::getenv("VEXLO_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    PhysicsSettings settings;
    settings.loadFile(std::string(assets) + "/settings/physics.json");
    const std::pair<const char*, int> layers[] = {{"Player", 7}, {"Collectable", 9}, {"HitBox", 10}, {"Enemy", 11}, {"Building", 13}};
    for (const auto& [name, layer] : layers) EXPECT_EQ(settings.nameToLayer(name), layer) << name;
    EXPECT_THROW(settings.loadFile(std::string(assets) + "/settings/missing.json"), EngineError);
}

// A capsule inside a trigger box goes on touching it without Bullet's full test while its axis is
// well inside; the touch must still begin and end exactly where the shapes meet. The box is turned
// by 45 degrees, so a test made in the wrong frame would see the capsule inside the box where it is
// out. Walked along the box's own x axis, an upright capsule touches while |x| < half width +
// radius.
TEST_F(PhysicsTest, ACapsuleInATriggerBoxTouchesExactlyWhileTheShapesMeet) {
    constexpr float kHalfWidth = 3.0f, kRadius = 0.5f;
    SceneObject& zone = box("Zone", {0, 0, 0}, 0, {2 * kHalfWidth, 4, 2 * kHalfWidth});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    zone.transform().setRotation(math::euler(0, 45, 0));
    auto& events = zone.addComponent<ContactRecorder>();
    SceneObject& walker = makeObject("Walker");
    walker.addComponent<CapsuleCollider>().setRadius(kRadius);
    walker.addComponent<Rigidbody>().setKinematic(true);
    const Vector3 along = zone.transform().rotation() * Vector3(1, 0, 0);

    bool inside = false;
    std::vector<std::string> expected;
    auto walkTo = [&](float x, float yaw, const char* what) {
        walker.transform().setPosition(along * x);
        walker.transform().setRotation(math::euler(0, yaw, 0));
        fixedSteps(1);
        const bool meets = std::abs(x) < kHalfWidth + kRadius;
        if (meets && !inside) expected.emplace_back("TriggerEnter:Walker");
        if (!meets && inside) expected.emplace_back("TriggerExit:Walker");
        inside = meets;
        ASSERT_EQ(events.events, expected) << what << " at x = " << x;
    };
    // Inside the box's bounds but clear of the box itself (a corner of its turned square): the
    // pair is tested and holds no touch. Then into the middle at once: the touch begins.
    walker.transform().setPosition(Vector3(3, 0, 3));
    fixedSteps(1);
    ASSERT_TRUE(events.events.empty());
    walkTo(0.0f, 0, "jumped in");
    // Out through a face, turning as it goes, and back in; never within a hair of the face.
    for (int i = 1; i <= 50; ++i) walkTo(0.1f * static_cast<float>(i) + 0.013f, 7.0f * static_cast<float>(i), "walking out");
    for (int i = 50; i >= -50; --i) walkTo(0.1f * static_cast<float>(i) + 0.013f, -5.0f * static_cast<float>(i), "walking across");
    // From deep inside straight out of the bounds, and back deep inside.
    walkTo(0.0f, 0, "back in the middle");
    walkTo(20.0f, 0, "jumped far out");
    walkTo(0.0f, 0, "jumped back");
    // The box moves off the capsule, as the activity zone follows the player.
    for (int i = 1; i <= 45; ++i) {
        const float offset = 0.1f * static_cast<float>(i) + 0.013f;
        zone.transform().setPosition(-along * offset);
        fixedSteps(1);
        if (offset > kHalfWidth + kRadius && inside) {
            expected.push_back("TriggerExit:Walker");
            inside = false;
        }
        ASSERT_EQ(events.events, expected) << "box moved by " << offset;
    }
    EXPECT_FALSE(inside);
}

namespace {

// Appends "self:Kind:other" for each contact callback of its object to a log shared by all.
class SharedContactLog : public Component {
public:
    // Shared, so that it outlives the test body: the engine's teardown still ends contacts.
    std::shared_ptr<std::vector<std::string>> log;
    void onTriggerEnter(Collider& other) override { add("TriggerEnter", other); }
    void onTriggerExit(Collider& other) override { add("TriggerExit", other); }
    void onCollisionEnter(const Collision& c) override { add("CollisionEnter", *c.collider); }
    void onCollisionExit(const Collision& c) override { add("CollisionExit", *c.collider); }

private:
    void add(const char* kind, const Collider& other) { log->push_back(name() + ":" + kind + ":" + other.name()); }
};

}  // namespace

// Spheres touch exactly when their centres are no farther apart than their radii added up, so the
// touching pairs of every step are known here. Kinematic spheres (half of them triggers) wander
// among static trigger zones, and now and then one is switched off and on again. After every step
// the log must hold, for the pairs that began, the enters in the order of the pair (older collider
// first, then by the younger), each told to the older side and then the younger one; then the
// exits of the pairs that ended, in the same order; a collider switched off ends its pairs at once.
TEST_F(PhysicsTest, ContactEventsFollowTheTouchingPairsStepByStep) {
    struct Ball {
        SceneObject* object;
        SphereCollider* collider;
        float radius;
        bool moves, trigger;
    };
    auto sharedLog = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& log = *sharedLog;
    std::vector<std::string> expected;
    std::vector<Ball> balls;
    auto add = [&](const std::string& name, Vector3 at, float radius, bool moves, bool trigger) {
        SceneObject& o = sphere(name, at, radius);
        auto* collider = o.getComponent<SphereCollider>();
        collider->setTrigger(trigger);
        if (moves) o.addComponent<Rigidbody>().setKinematic(true);
        o.addComponent<SharedContactLog>().log = sharedLog;
        balls.push_back({&o, collider, radius, moves, trigger});
    };
    for (int i = 0; i < 5; ++i)
        add("Zone" + std::to_string(i), {static_cast<float>(i % 3) * 3.0f - 3.0f, 0, static_cast<float>(i / 3) * 3.0f}, 1.2f,
            false, true);
    for (int i = 0; i < 8; ++i) add("Ball" + std::to_string(i), {20.0f + static_cast<float>(i) * 3.0f, 0, 20}, 0.6f, true, i % 2 == 0);

    // A pair reports when one side is a trigger and one side moves; both in the world.
    auto touching = [&](size_t i, size_t j) {
        const Ball &a = balls[i], &b = balls[j];
        if (!a.collider->isInWorld() || !b.collider->isInWorld()) return false;
        if (!(a.trigger || b.trigger) || !(a.moves || b.moves)) return false;
        return glm::distance(a.object->transform().position(), b.object->transform().position()) <= a.radius + b.radius;
    };
    // Pairs as (older, younger) indices; balls were made in creation order.
    using Pair = std::pair<size_t, size_t>;
    std::vector<Pair> before;
    auto expect = [&](const std::vector<Pair>& pairs, const char* kind) {
        for (const auto& [i, j] : pairs) {
            const std::string a = balls[i].object->name(), b = balls[j].object->name();
            expected.push_back(a + ":" + kind + ":" + b);
            expected.push_back(b + ":" + kind + ":" + a);
        }
    };

    std::mt19937 random(11);
    std::uniform_real_distribution<float> spot(-5.0f, 5.0f);
    std::uniform_int_distribution<int> pick(5, 12);
    // No pair may sit within a hair of touching, where the float sums could go either way.
    auto clearOfEdges = [&] {
        for (size_t i = 0; i < balls.size(); ++i)
            for (size_t j = i + 1; j < balls.size(); ++j) {
                const float gap = glm::distance(balls[i].object->transform().position(), balls[j].object->transform().position()) -
                                  balls[i].radius - balls[j].radius;
                if (std::abs(gap) < 0.02f) return false;
            }
        return true;
    };
    int switchedOff = -1;
    for (int stepIndex = 0; stepIndex < 300; ++stepIndex) {
        if (stepIndex % 7 == 3) {
            if (switchedOff >= 0) {
                balls[static_cast<size_t>(switchedOff)].collider->setEnabled(true);
                switchedOff = -1;
            } else {
                switchedOff = pick(random);
                std::vector<Pair> ended;
                for (const Pair& p : before)
                    if (static_cast<int>(p.first) == switchedOff || static_cast<int>(p.second) == switchedOff) ended.push_back(p);
                balls[static_cast<size_t>(switchedOff)].collider->setEnabled(false);
                expect(ended, "TriggerExit");
                std::erase_if(before, [&](const Pair& p) { return std::find(ended.begin(), ended.end(), p) != ended.end(); });
                ASSERT_EQ(log, expected) << "switching off at step " << stepIndex;
            }
        }
        // Most balls take a short step; one jumps anywhere, so pairs also end and begin at once.
        do {
            for (size_t i = 5; i < balls.size(); ++i) {
                Transform& t = balls[i].object->transform();
                const bool jump = static_cast<int>(i) == pick(random);
                const Vector3 p = jump ? Vector3(spot(random), 0, spot(random)) : t.position() + Vector3(spot(random), 0, spot(random)) * 0.1f;
                t.setPosition({std::clamp(p.x, -6.0f, 6.0f), 0, std::clamp(p.z, -6.0f, 6.0f)});
            }
        } while (!clearOfEdges());
        fixedSteps(1);

        std::vector<Pair> now, began, ended;
        for (size_t i = 0; i < balls.size(); ++i)
            for (size_t j = i + 1; j < balls.size(); ++j)
                if (touching(i, j)) now.push_back({i, j});
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(began));
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(ended));
        expect(began, "TriggerEnter");
        expect(ended, "TriggerExit");
        ASSERT_EQ(log, expected) << "after step " << stepIndex;
        before = now;
    }
    // The walk has to have exercised the bookkeeping: many pairs began and ended.
    EXPECT_GT(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.find(":TriggerExit:") != std::string::npos; }),
              100);
}

// Queries keep a tree of fattened boxes that is refitted only now and then; whatever moved, by a
// hair, a long way or by the step itself, is found where it is and not where it was.
TEST_F(PhysicsTest, QueriesFindCollidersWhereverTheyMoved) {
    SceneObject& walker = sphere("Walker", {0, 0, 0}, 0.5f);
    walker.addComponent<Rigidbody>().setKinematic(true);
    SceneObject& ball = sphere("Ball", {20, 30, 0}, 0.5f);
    ball.addComponent<Rigidbody>();  // falls under gravity
    struct Move {
        Vector3 to;
        const char* why;
    };
    const std::vector<Move> moves = {{{0.05f, 0, 0}, "a hair"},  {{0.1f, 0, 0}, "a hair again"}, {{8, 0, 3}, "a jump"},
                                     {{8, 0, 3.3f}, "a step"},   {{-4, 0, -9}, "a jump back"},   {{-4, 0, -9}, "no move"}};
    Vector3 before = walker.transform().position();
    for (const Move& move : moves) {
        walker.transform().setPosition(move.to);
        fixedSteps(1);
        EXPECT_EQ(names(Physics::overlapSphere(move.to + Vector3(0.9f, 0, 0), 0.45f)), std::vector<std::string>{"Walker"})
            << move.why;
        if (glm::distance(before, move.to) > 1.0f) {
            EXPECT_TRUE(Physics::overlapSphere(before, 0.45f).empty()) << move.why;
        }
        const auto hit = Physics::raycast(move.to + Vector3(0, 5, 0), {0, -1, 0}, 10.0f);
        ASSERT_TRUE(hit) << move.why;
        EXPECT_EQ(hit->collider->name(), "Walker") << move.why;
        EXPECT_NEAR(hit->distance, 4.5f, 1e-3f) << move.why;
        before = move.to;
    }
    // The ball has fallen some metres in those steps, and more below.
    fixedSteps(30);
    const Vector3 at = ball.transform().position();
    ASSERT_LT(at.y, 29.0f);
    EXPECT_EQ(names(Physics::overlapSphere(at, 0.1f)), std::vector<std::string>{"Ball"});
    EXPECT_TRUE(Physics::overlapSphere({20, 30, 0}, 0.1f).empty());

    // A static collider moved, and a moving one placed again without a step.
    SceneObject& crate = box("Crate", {-20, 0, 0});
    fixedSteps(1);
    crate.transform().setPosition({-20, 0, 15});
    walker.transform().setPosition({-30, 0, 0});
    Physics::syncTransforms();
    EXPECT_EQ(names(Physics::overlapSphere({-20, 0, 15}, 0.2f)), std::vector<std::string>{"Crate"});
    EXPECT_EQ(names(Physics::overlapSphere({-30, 0, 0}, 0.2f)), std::vector<std::string>{"Walker"});
    EXPECT_TRUE(Physics::overlapSphere({-20, 0, 0}, 0.2f).empty());
    fixedSteps(1);
    EXPECT_EQ(names(Physics::overlapSphere({-20, 0, 15}, 0.2f)), std::vector<std::string>{"Crate"});
}

// A ray that passes a box's corner closely but misses it reports no hit. (Bullet's shape test
// alone can report such a near miss as a hit: queries only test shapes whose box the ray meets.)
TEST_F(PhysicsTest, ARayPassingCloseByABoxCornerMissesIt) {
    box("Building", {3.89f, 3, -9.21f}, 13, {3, 6, 5});
    const Vector3 from(3.59f, 0.7f, -5.88f);
    const Vector3 to(2.23f, 0.7f, -6.73f);
    EXPECT_FALSE(Physics::raycast(from, to - from, glm::distance(from, to)));
    // Farther along, the same ray does meet the building's side.
    EXPECT_TRUE(Physics::raycast(from + Vector3(0.5f, 0, 0), to - from, 3.0f));
}
