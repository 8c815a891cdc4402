#pragma once
// Fires the held gun at one target at the gun's rate, for as long as its owner allows.
//
// The owner calls shoot() only while shootingNow is false and ends firing by clearing canShoot;
// the firing task then waits one more fireDelay before shootingNow drops.
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunSO.h"
#include "game/weapons/GunType.h"

class GunController : public engine::Component {
public:
    /// Yaw offsets of the shotgun's three pellets, degrees, in firing order.
    static constexpr float kPelletYaws[3] = {-8.0f, 0.0f, 8.0f};
    /// A grenade lands this far below the target's position.
    static constexpr float kGrenadeDrop = 2.0f;

    /// The owner's permission to keep firing; read at the top of every shot.
    bool canShoot = false;
    /// True from shoot() until the firing task has finished its closing pause.
    bool shootingNow = false;

    /// Starts firing `gun` (the root object of a gun model) at `target`; `damageIncrease` is the
    /// shooter's bonus. A task that is already running is not stopped.
    void shoot(engine::SceneObject& gun, engine::Transform& target, int damageIncrease);
    /// Stops the firing task; shootingNow stays as it is.
    void stopShooting();

    /// From the muzzle to the target at the last shot; not normalised.
    [[nodiscard]] const engine::Vector3& lastDirection() const { return _pDirection; }
    /// The shooter's bonus plus the gun's base damage.
    [[nodiscard]] int currentDamageIncrease() const { return _currentDamageIncrease; }
    [[nodiscard]] bool isFiring() const { return _shootCoroutine.isRunning(); }

private:
    engine::Task fireLoop();
    void fireOnce();
    [[nodiscard]] engine::SceneObject* spawnProjectile(const engine::Vector3& at) const;
    void fireBullet(const engine::Vector3& muzzle, const engine::Vector3& target);
    void fireShotgun(const engine::Vector3& muzzle);
    void throwGrenade(const engine::Vector3& target);

    engine::Ref<Gun> _currentGun;
    engine::Ref<VexloCore::GunSO> _gunSO;
    engine::Ref<engine::Transform> _gunTransform;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<engine::Transform> _muzzleTransform;
    float _projectileLifeTime = 0.0f;
    float _projectileSpeed = 0.0f;
    float _fireDelay = 0.0f;
    engine::Ref<engine::Prefab> _projectilePrefab;
    GunType _type = GunType::pistol;
    int _currentDamageIncrease = 0;
    engine::Ref<engine::ParticleEffect> _particle;
    engine::Vector3 _pDirection{0.0f};
    float _timer = 0.0f;  // held, not used
    engine::TaskHandle _shootCoroutine;

public:
    ENGINE_REFLECT(GunController, "GunController", engine::Component, canShoot)
};
