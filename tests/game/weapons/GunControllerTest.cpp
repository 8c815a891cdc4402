#include <gtest/gtest.h>

#include <memory>

#include "core/Dispatcher.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunController.h"
#include "game/shared/Events.h"
#include "game/weapons/Projectile.h"
#include "tests/game/support/CombatSupport.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using combat_testing::projectilePrefab;

namespace {

// Frames of 0.02 s, so a fireDelay of 0.1 s is five frames.
constexpr float kDt = 0.02f;

class GunControllerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gunSO = std::make_unique<VexloCore::GunSO>();
        gunSO->fireDelay = 0.1f;
        gunSO->projectileLifeTime = 3.0f;
        gunSO->projectileSpeed = 1.0f;
        gunSO->gunBaseDamage = 1;
        bullet = projectilePrefab(7);
        gunSO->projectilePrefab = bullet.get();
        shooter = &makeObject("Shooter").addComponent<GunController>();
        gun = &makeObject("Pistol", &shooter->transform());
        gun->addComponent<Gun>().gunSO = gunSO.get();
        makeObject("Muzzle", &gun->transform()).transform().setLocalPosition({0, 0, 0.5f});
        target = &makeObject("Target");
        target->transform().setPosition({0, 0, 10});
    }
    [[nodiscard]] size_t projectiles() { return world().findObjectsOfType<Projectile>().size(); }
    void frames(int n) { step(n, kDt); }

    std::unique_ptr<VexloCore::GunSO> gunSO;
    std::unique_ptr<Prefab> bullet;
    GunController* shooter = nullptr;
    SceneObject* gun = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(GunControllerTest, FirstShotLeavesAtOnceAndLaterShotsWaitAFullDelay) {
    shooter->shoot(*gun, target->transform(), 2);
    EXPECT_TRUE(shooter->shootingNow);
    EXPECT_TRUE(shooter->canShoot);
    EXPECT_EQ(projectiles(), 1u);
    // From the muzzle (0, 0, 0.5) to the target, not normalised.
    EXPECT_FLOAT_EQ(shooter->lastDirection().z, 9.5f);
    EXPECT_EQ(shooter->currentDamageIncrease(), 3);
    frames(5);  // the pause starts at the end of the first frame
    EXPECT_EQ(projectiles(), 1u);
    frames(1);
    EXPECT_EQ(projectiles(), 2u);
}

// One event per shot, not per projectile: the shotgun's three pellets are one shot.
TEST_F(GunControllerTest, EachShotSendsOneGunFiredWithItsGunAndShooter) {
    makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    auto& fired = combat_testing::recordEvent<EventData::GunFired>(Events::GUN_FIRED);
    for (const GunType type : {GunType::pistol, GunType::ar, GunType::shotgun, GunType::louncher}) {
        SCOPED_TRACE(static_cast<int>(type));
        fired.sent.clear();
        gunSO->type = type;
        shooter->shoot(*gun, target->transform(), 0);
        ASSERT_EQ(fired.sent.size(), 1u);
        EXPECT_EQ(fired.sent[0].gun, type);
        EXPECT_EQ(fired.sent[0].shooter, &shooter->sceneObject());
        frames(6);
        EXPECT_EQ(fired.sent.size(), 2u);
        shooter->canShoot = false;
        frames(12);  // the closing pause: no shot in it
        EXPECT_EQ(fired.sent.size(), 2u);
        ASSERT_FALSE(shooter->shootingNow);
    }
    // A gun without a projectile fires nothing, so nothing is heard.
    fired.sent.clear();
    gunSO->projectilePrefab = nullptr;
    shooter->shoot(*gun, target->transform(), 0);
    frames(12);
    EXPECT_TRUE(fired.sent.empty());
}

TEST_F(GunControllerTest, ClearingCanShootLetsThePauseRunThenOneMorePause) {
    shooter->shoot(*gun, target->transform(), 0);
    frames(6);
    ASSERT_EQ(projectiles(), 2u);
    shooter->canShoot = false;
    frames(9);  // the running pause (5 frames) and 4 of the closing one
    EXPECT_TRUE(shooter->shootingNow);
    EXPECT_EQ(projectiles(), 2u);
    frames(1);
    EXPECT_FALSE(shooter->shootingNow);
    EXPECT_FALSE(shooter->isFiring());
    EXPECT_EQ(projectiles(), 2u);
}

TEST_F(GunControllerTest, ADestroyedTargetEndsFiringLikeAClearedPermission) {
    shooter->shoot(*gun, target->transform(), 0);
    Object::destroy(target);
    frames(10);
    EXPECT_TRUE(shooter->shootingNow);
    EXPECT_EQ(projectiles(), 1u);
    frames(1);
    EXPECT_FALSE(shooter->shootingNow);
    EXPECT_EQ(projectiles(), 1u);
}

TEST_F(GunControllerTest, BulletsCarryTheBonusAndLiveTheirLifetime) {
    shooter->shoot(*gun, target->transform(), 2);
    shooter->canShoot = false;
    auto fired = world().findObjectsOfType<Projectile>();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0]->damage, 7 + 2 + 1);
    // Looks at the target from the muzzle.
    EXPECT_NEAR(fired[0]->transform().forward().z, 1.0f, 1e-5f);
    Ref<SceneObject> firstBullet(&fired[0]->sceneObject());
    step(145, kDt);  // 2.9 s
    ASSERT_TRUE(firstBullet);
    EXPECT_TRUE(firstBullet->activeInHierarchy());
    step(10, kDt);
    // Out of play: kept, switched off, for a later shot.
    ASSERT_TRUE(firstBullet);
    EXPECT_FALSE(firstBullet->activeInHierarchy());
    EXPECT_EQ(projectiles(), 0u);
}

// A bullet that hit something comes back for a later shot as a fresh copy would be: visible,
// touchable, free to move, not spent, with only the new shot's bonus and a fresh push.
TEST_F(GunControllerTest, ASpentBulletIsFiredAgainAsIfNew) {
    // The bullet draws a trail with it, as the game's do.
    engine::Json withTrail = bullet->root();
    withTrail["children"] = engine::Json::array({{{"name", "Trail"}, {"components", {{{"type", "engine.MeshRenderer"}}}}}});
    bullet = combat_testing::makePrefab("templates/TrailBullet.prefab.json", withTrail);
    gunSO->projectilePrefab = bullet.get();
    auto& victim = makeObject("Victim");
    victim.transform().setPosition({5, 0, 0});  // off the line of fire: the hit is handed in below
    auto& victimCollider = victim.addComponent<SphereCollider>();
    auto& hurt = victim.addComponent<combat_testing::DamageRecorder>();

    shooter->shoot(*gun, target->transform(), 2);
    shooter->canShoot = false;
    Projectile* first = world().findObjectsOfType<Projectile>().at(0);
    Ref<SceneObject> firstObject(&first->sceneObject());
    const Vector3 firstPush = first->sceneObject().getComponent<Rigidbody>()->velocity();
    step(20, kDt);
    first->onTriggerEnter(victimCollider);
    EXPECT_EQ(hurt.hits, (std::vector<int>{10}));
    EXPECT_TRUE(first->spent());
    EXPECT_FALSE(first->sceneObject().getComponent<Collider>()->enabled());
    EXPECT_FALSE(first->transform().getChild(0)->sceneObject().getComponent<MeshRenderer>()->enabled());
    step(51, kDt);  // the impact's second, and the gun's closing pause
    ASSERT_TRUE(firstObject);
    EXPECT_FALSE(firstObject->activeInHierarchy());
    ASSERT_FALSE(shooter->shootingNow);

    shooter->shoot(*gun, target->transform(), 5);
    shooter->canShoot = false;
    auto again = world().findObjectsOfType<Projectile>();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], first);  // the same object, back in play
    EXPECT_TRUE(firstObject->activeInHierarchy());
    EXPECT_FALSE(first->spent());
    EXPECT_EQ(first->damage, 7 + 5 + 1);
    EXPECT_TRUE(first->sceneObject().getComponent<Collider>()->enabled());
    EXPECT_TRUE(first->transform().getChild(0)->sceneObject().getComponent<MeshRenderer>()->enabled());
    auto* body = first->sceneObject().getComponent<Rigidbody>();
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(body->velocity(), firstPush);
    EXPECT_NEAR(glm::distance(first->transform().position(), Vector3(0, 0, 0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(first->transform().forward().z, 1.0f, 1e-5f);
    // It flies its full lifetime again, not what was left of the first one's.
    step(145, kDt);
    EXPECT_TRUE(firstObject->activeInHierarchy());
    step(10, kDt);
    EXPECT_FALSE(firstObject->activeInHierarchy());
}

TEST_F(GunControllerTest, ShotgunFansThreePelletsWithTheFullDamage) {
    gunSO->type = GunType::shotgun;
    shooter->shoot(*gun, target->transform(), 2);
    shooter->canShoot = false;
    auto pellets = world().findObjectsOfType<Projectile>();
    ASSERT_EQ(pellets.size(), 3u);
    const float yaws[] = {-8.0f, 0.0f, 8.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pellets[i]->damage, 10) << i;
        const Vector3 forward = pellets[i]->transform().forward();
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        EXPECT_NEAR(yaw, yaws[i], 1e-3f) << i;
    }
}

TEST_F(GunControllerTest, GrenadeLandsTwoUnitsBelowTheTargetAlongAJump) {
    gunSO->type = GunType::louncher;
    gunSO->projectileSpeed = 2.0f;
    auto grenade = projectilePrefab(7, 1);
    gunSO->projectilePrefab = grenade.get();
    shooter->shoot(*gun, target->transform(), 0);
    shooter->canShoot = false;
    auto thrown = world().findObjectsOfType<Projectile>();
    ASSERT_EQ(thrown.size(), 1u);
    Transform& g = thrown[0]->transform();
    // Speed 2 x 0.5 x 9.5 over a ground distance of 9.5: one second of flight.
    step(25, kDt);
    EXPECT_GT(g.position().y, 0.5f);  // in the arc
    step(30, kDt);
    EXPECT_NEAR(g.position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(g.position().y, -2.0f, 1e-4f);
}

}  // namespace
