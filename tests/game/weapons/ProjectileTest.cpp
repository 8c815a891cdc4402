#include <gtest/gtest.h>

#include <memory>

#include "core/Dispatcher.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "game/player/HitBox.h"
#include "game/shared/Events.h"
#include "game/shared/Layers.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunController.h"
#include "game/weapons/Louncher.h"
#include "game/weapons/Projectile.h"
#include "tests/game/support/CombatSupport.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using combat_testing::DamageRecorder;
using combat_testing::projectilePrefab;

namespace {

constexpr int kHitBoxLayer = 10;  // Layers::HITBOX_LAYER

class ProjectileTest : public testing_support::EngineFixture {
protected:
    /// A character stand-in at `at` with a hit-box child (a sphere on the hit-box layer).
    DamageRecorder& character(const std::string& name, Vector3 at) {
        SceneObject& root = makeObject(name);
        root.transform().setPosition(at);
        auto& recorder = root.addComponent<DamageRecorder>();
        SceneObject& box = makeObject(name + "HitBox", &root.transform());
        box.setLayer(kHitBoxLayer);
        box.addComponent<SphereCollider>();
        box.addComponent<HitBox>();
        return recorder;
    }
    Collider& wall(Vector3 at) {
        SceneObject& o = makeObject("Wall");
        o.transform().setPosition(at);
        return o.addComponent<BoxCollider>();
    }
    Projectile& spawn(const Prefab& prefab, Vector3 at) {
        return *instantiate(prefab, {.position = at, .rotation = std::nullopt, .parent = nullptr}).getComponent<Projectile>();
    }
};

TEST_F(ProjectileTest, GrenadeOnTheGroundHurtsEveryHitBoxWithinFiveByHalfItsDamage) {
    auto grenade = projectilePrefab(7, 1);
    DamageRecorder& shooter = character("Shooter", {0, 0, 0});
    DamageRecorder& near = character("Near", {3, 0, 3});
    DamageRecorder& edge = character("Edge", {5.3f, 0, 0});  // its sphere reaches into the radius
    DamageRecorder& far = character("Far", {6.1f, 0, 0});
    Projectile& g = spawn(*grenade, {0.5f, 0, 0});
    g.onTriggerEnter(wall({0.5f, -1, 0}));
    // 7 / 2 rounds toward zero; the shooter's own hit box counts too.
    EXPECT_EQ(shooter.hits, std::vector<int>{3});
    EXPECT_EQ(near.hits, std::vector<int>{3});
    EXPECT_EQ(edge.hits, std::vector<int>{3});
    EXPECT_TRUE(far.hits.empty());
}

TEST_F(ProjectileTest, AGrenadeSendsOneBlastWhereItLandsAndABulletNone) {
    makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    auto& blasts = combat_testing::recordEvent<EventData::GrenadeBlast>(Events::GRENADE_BLAST);
    auto grenade = projectilePrefab(7, 1);
    auto bullet = projectilePrefab(5);
    DamageRecorder& hit = character("Hit", {4, 0, 0});
    Collider& hitBox = *hit.transform().getChild(0)->sceneObject().getComponent<Collider>();
    Projectile& onGround = spawn(*grenade, {0.5f, 0, 2});
    onGround.onTriggerEnter(wall({0.5f, -1, 2}));
    onGround.onTriggerEnter(hitBox);  // a later contact of a spent grenade
    ASSERT_EQ(blasts.sent.size(), 1u);
    EXPECT_EQ(blasts.sent[0], Vector3(0.5f, 0, 2));
    spawn(*grenade, {4, 0, 0}).onTriggerEnter(hitBox);  // straight onto a character: still a blast
    ASSERT_EQ(blasts.sent.size(), 2u);
    EXPECT_EQ(blasts.sent[1], Vector3(4, 0, 0));
    spawn(*bullet, {0, 0, 0}).onTriggerEnter(wall({0, 0, 1}));
    EXPECT_EQ(blasts.sent.size(), 2u);
}

TEST_F(ProjectileTest, GrenadeHittingADamageableDirectlyHurtsOnlyIt) {
    auto grenade = projectilePrefab(7, 1);
    DamageRecorder& hit = character("Hit", {0, 0, 0});
    DamageRecorder& bystander = character("Bystander", {2, 0, 0});
    Projectile& g = spawn(*grenade, {0, 0, 0});
    Collider& hitBox = *hit.transform().getChild(0)->sceneObject().getComponent<Collider>();
    g.onTriggerEnter(hitBox);
    EXPECT_EQ(hit.hits, std::vector<int>{7});
    EXPECT_TRUE(bystander.hits.empty());
}

TEST_F(ProjectileTest, ASpentProjectileHidesAtOnceIgnoresLaterContactsAndGoesAfterASecond) {
    auto bullet = projectilePrefab(5);
    DamageRecorder& a = character("A", {0, 0, 0});
    DamageRecorder& b = character("B", {0, 0, 0.2f});
    Projectile& p = spawn(*bullet, {0, 0, 0.1f});
    auto& renderer = p.sceneObject().addComponent<MeshRenderer>();
    auto& trail = SceneObject::create("Trail", &p.transform()).addComponent<MeshRenderer>();
    Ref<SceneObject> object(&p.sceneObject());
    p.onTriggerEnter(*a.transform().getChild(0)->sceneObject().getComponent<Collider>());
    p.onTriggerEnter(*b.transform().getChild(0)->sceneObject().getComponent<Collider>());
    EXPECT_EQ(a.hits, std::vector<int>{5});
    EXPECT_TRUE(b.hits.empty());
    EXPECT_FALSE(renderer.enabled());
    EXPECT_FALSE(trail.enabled()) << "what it draws behind it goes with it";
    EXPECT_FALSE(p.sceneObject().getComponent<Collider>()->enabled());
    EXPECT_TRUE(hasFlag(p.sceneObject().getComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll));
    step(45, 0.02f);
    EXPECT_TRUE(object);
    step(10, 0.02f);
    EXPECT_FALSE(object);
}

TEST_F(ProjectileTest, AFastShotsHitShowsWhereItsPathEnteredWhatItHit) {
    auto bullet = projectilePrefab(5);
    // Within one physics step the shot went from in front of the box (z -0.5 to 0.5) to past it.
    Projectile& fast = spawn(*bullet, {0.2f, 1, -3});
    fast.fixedUpdate();
    fast.transform().setPosition({0.2f, 1, 3});
    fast.onTriggerEnter(wall({0, 1, 0}));
    EXPECT_EQ(fast.transform().position(), Vector3(0.2f, 1, -0.5f));
    // Down through the top of the ground, ending under it.
    Projectile& steep = spawn(*bullet, {1, 1.3f, 0});
    steep.fixedUpdate();
    steep.transform().setPosition({1.5f, -0.9f, 0.5f});
    SceneObject& ground = makeObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.transform().setLocalScale({20, 1, 20});
    steep.onTriggerEnter(ground.addComponent<BoxCollider>());
    EXPECT_NEAR(steep.transform().position().y, 0.0f, 1e-5f);
    // Before its first step it stays where it touched.
    Projectile& fresh = spawn(*bullet, {5, 1, 0});
    fresh.onTriggerEnter(wall({5, 1, 0.3f}));
    EXPECT_EQ(fresh.transform().position(), Vector3(5, 1, 0));
}

// The whole chain: a fired bullet flies, touches a hit box and its owner takes the damage; one
// that meets a wall first disappears without hurting anyone.
TEST_F(ProjectileTest, FiredBulletHitsTheHitBoxOrStopsAtAWall) {
    auto bullet = projectilePrefab(5);
    auto gunSO = std::make_unique<VexloCore::GunSO>();
    gunSO->fireDelay = 10.0f;
    gunSO->projectileLifeTime = 5.0f;
    gunSO->projectileSpeed = 2.0f;
    gunSO->projectilePrefab = bullet.get();
    auto& shooter = makeObject("Shooter").addComponent<GunController>();
    SceneObject& gun = makeObject("Gun", &shooter.transform());
    gun.addComponent<Gun>().gunSO = gunSO.get();
    makeObject("Muzzle", &gun.transform()).transform().setLocalPosition({0, 0, 1});
    DamageRecorder& open = character("Open", {0, 0, 8});
    shooter.shoot(gun, open.transform(), 0);
    step(60, Time::fixedDeltaTime());
    EXPECT_EQ(open.hits, std::vector<int>{5});

    shooter.transform().setPosition({20, 0, 0});
    DamageRecorder& covered = character("Covered", {20, 0, 8});
    wall({20, 0, 4}).sceneObject().transform().setLocalScale({4, 4, 0.5f});
    shooter.stopShooting();
    shooter.shoot(gun, covered.transform(), 0);
    step(80, Time::fixedDeltaTime());  // the hit, then the second that a spent bullet stays
    EXPECT_TRUE(covered.hits.empty());
    EXPECT_EQ(world().findObjectsOfType<Projectile>().size(), 0u);
}

// A projectile handed back to the pool comes out again for the next shot of its template and
// flies and hits as a new copy does, whether its last flight ran out of time or ended in a hit.
TEST_F(ProjectileTest, AReusedProjectileFliesAndHitsLikeANewOneHoweverItsLastFlightEnded) {
    auto bullet = projectilePrefab(5);
    DamageRecorder& target = character("Target", {0, 0, 6});
    SceneObject& shot = Projectile::spawn(*bullet, {0, 0, 0});
    // The first flight goes away from everything, with a shooter's bonus, and runs out of time.
    shot.getComponent<Projectile>()->damage += 20;
    shot.getComponent<Rigidbody>()->addForce({3, 0, 0}, ForceMode::Impulse);
    Projectile::retire(shot, 0.2f);
    step(60, 0.02f);
    ASSERT_FALSE(shot.activeSelf()) << "back in the pool";

    for (const char* lastFlight : {"ran out of time", "hit"}) {
        SCOPED_TRACE(std::string("the last flight ") + lastFlight);
        SceneObject& again = Projectile::spawn(*bullet, {0, 0, 0});
        ASSERT_EQ(&again, &shot) << "the pool hands the same object out again";
        auto* body = again.getComponent<Rigidbody>();
        EXPECT_TRUE(again.getComponent<Collider>()->enabled());
        EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
        EXPECT_EQ(body->velocity(), Vector3(0.0f));
        EXPECT_EQ(again.transform().position(), Vector3(0.0f));
        const size_t hitsBefore = target.hits.size();
        body->addForce({0, 0, 10}, ForceMode::Impulse);
        step(60, Time::fixedDeltaTime());
        ASSERT_EQ(target.hits.size(), hitsBefore + 1) << "it flew to the target and hit it once";
        EXPECT_EQ(target.hits.back(), 5) << "with the template's damage";
        step(60, 0.02f);  // the second a spent shot stays, then back to the pool
        ASSERT_FALSE(again.activeSelf());
    }
}

TEST_F(ProjectileTest, AGrenadeFacesItsDirectionOfFlight) {
    SceneObject& grenade = makeObject("Grenade");
    auto& louncher = grenade.addComponent<Louncher>();
    grenade.transform().setPosition({0, 1, 0});
    louncher.lastPos = {0, 1, 0};
    step(1);
    const Quaternion resting = grenade.transform().rotation();  // no motion: the rotation stays
    grenade.transform().setPosition({1, 2, 0});
    step(1);
    const Vector3 forward = grenade.transform().forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(forward.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(louncher.lastPos, Vector3(1, 2, 0));
    EXPECT_EQ(resting, Quaternion(1, 0, 0, 0));
}

}  // namespace
