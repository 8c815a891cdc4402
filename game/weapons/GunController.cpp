/*
 * Fires a gun at a target in a repeating task. shoot() copies the gun's data into fields and
 * starts fireLoop(), which aims, fires and waits until canShoot is cleared or the target is gone.
 * fireOnce() picks the flight by gun type, and each kind gets its projectile from
 * spawnProjectile(). Callers steer it through two flags: they clear canShoot to end the loop, and
 * wait for shootingNow to turn false before calling shoot() again.
 */
#include "game/weapons/GunController.h"

#include "core/VexloExtensions.h"
#include "engine/assets/Instantiate.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/tween/Tweens.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "game/weapons/Projectile.h"

using namespace engine;

// Does not check shootingNow itself: a call during a running loop would start a second one over
// the same fields. Gun data and damage are read here once, so later changes count from the next
// call.
void GunController::shoot(SceneObject& gun, Transform& target, int damageIncrease) {
    shootingNow = true;
    _currentGun = gun.getComponent<Gun>();
    _gunSO = _currentGun ? _currentGun->gunSO : Ref<VexloCore::GunSO>();
    _gunTransform = &gun.transform();
    _targetTransform = &target;
    // A gun model without a muzzle child fires from its own origin rather than not at all.
    Transform* muzzle = gun.transform().getChild(0);
    _muzzleTransform = muzzle ? muzzle : &gun.transform();
    if (_gunSO) {
        _projectileLifeTime = _gunSO->projectileLifeTime;
        _projectilePrefab = _gunSO->projectilePrefab;
        _projectileSpeed = _gunSO->projectileSpeed;
        _fireDelay = _gunSO->fireDelay;
        _type = _gunSO->type;
    } else {
        Log::error("[GunController::shoot] " + gun.name() + " has no gun data.");
        // Drops the previous gun's prefab, so that fireOnce() returns early instead of firing the
        // wrong projectile.
        _projectilePrefab = nullptr;
    }
    // This sum is added to the projectile's own damage: a projectile of 10, a gun base of 5 and an
    // increase of 20 give 35.
    _currentDamageIncrease = damageIncrease + (_gunSO ? _gunSO->gunBaseDamage : 0);
    _particle = _currentGun ? _currentGun->particle : Ref<ParticleEffect>();
    canShoot = true;
    _shootCoroutine = startTask(*this, fireLoop());
}

void GunController::stopShooting() {
    _shootCoroutine.stop();
}

Task GunController::fireLoop() {
    while (canShoot && _targetTransform) {
        // Recomputed for every shot, so the aim follows a moving target.
        _pDirection = _targetTransform->position() - _muzzleTransform->position();
        fireOnce();
        if (_particle) _particle->play();
        co_await endOfFrame();
        // canShoot is read only after this wait. With a delay of 0.5 s, a stop just after a shot
        // takes about 1 s to clear shootingNow: the rest of this wait, then the closing pause.
        co_await seconds(_fireDelay);
    }
    // A stop or a lost target is followed by a full pause before the next shoot() is allowed.
    co_await seconds(_fireDelay);
    _shootCoroutine = {};
    shootingNow = false;
}

void GunController::fireOnce() {
    if (!_projectilePrefab || !_muzzleTransform) return;
    const Vector3 muzzle = _muzzleTransform->position();
    const Vector3 target = _targetTransform->position();
    switch (_type) {
        case GunType::pistol:
        case GunType::ar:
            fireBullet(muzzle, target);
            break;
        case GunType::shotgun:
            fireShotgun(muzzle);
            break;
        case GunType::louncher:
            throwGrenade(target);
            break;
    }
    // Sent after the projectiles are spawned, and not at all when there is no prefab.
    Vexlo::Event<EventData::GunFired> fired(Events::GUN_FIRED, {_type, &sceneObject()});
    Vexlo::VexloExtensions::dispatchEvent(Ref<Component>(this), fired);
}

SceneObject* GunController::spawnProjectile(const Vector3& at) const {
    SceneObject& object = Projectile::spawn(*_projectilePrefab, at);
    if (auto* projectile = object.getComponent<Projectile>()) projectile->damage += _currentDamageIncrease;
    return &object;
}

void GunController::fireBullet(const Vector3& muzzle, const Vector3& target) {
    SceneObject* bullet = spawnProjectile(muzzle);
    // The raw muzzle-to-target vector: a farther target gets a stronger push.
    if (auto* body = bullet->getComponent<Rigidbody>()) body->addForce(_projectileSpeed * _pDirection, ForceMode::Impulse);
    bullet->transform().lookAt(target);
    Projectile::retire(*bullet, _projectileLifeTime);
}

void GunController::fireShotgun(const Vector3& muzzle) {
    for (float yaw : kPelletYaws) {
        SceneObject* pellet = spawnProjectile(muzzle);
        Transform& t = pellet->transform();
        // Aims along the shot first, then adds this pellet's yaw to spread it sideways.
        t.lookAt(muzzle + _pDirection);
        Vector3 euler = t.eulerAngles();
        euler.y += yaw;
        t.setEulerAngles(euler);
        Projectile::retire(*pellet, _projectileLifeTime);
        // Must follow the rotation, since forward() gives the push its direction. It has unit
        // length, so pellets, unlike bullets, get the same push at every distance.
        if (auto* body = pellet->getComponent<Rigidbody>()) body->addForce(_projectileSpeed * t.forward(), ForceMode::Impulse);
    }
}

void GunController::throwGrenade(const Vector3& target) {
    SceneObject* grenade = spawnProjectile(_muzzleTransform->position());
    const float distance = glm::length(_pDirection);
    // Aims kGrenadeDrop below the target's origin.
    const Vector3 landing = target - Vector3(0.0f, kGrenadeDrop, 0.0f);
    // Arc and speed both grow with distance: at 4 units the jump power is 2 and the speed is twice
    // _projectileSpeed.
    Tweens::jump(grenade->transform(), landing, 0.5f * distance, 1, 1.0f)
        .setSpeed(_projectileSpeed * 0.5f * distance)
        .setEase(Ease::Linear);
}

ENGINE_REFLECT_DEFINE(GunController)
