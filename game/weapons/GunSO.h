#pragma once
// The data of one gun: what it fires, how fast and how hard.
#include "engine/assets/Prefab.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/GunType.h"
#include "persistence/BaseScriptableObject.h"

namespace VexloCore {

class GunSO : public Vexlo::BaseScriptableObject {
public:
    GunType type = GunType::pistol;
    /// Bullet, pellet or grenade; its root carries a Projectile (and, but for grenades, a rigid body).
    engine::Ref<engine::Prefab> projectilePrefab;
    /// Impulse factor of bullets and pellets; for grenades the speed factor of the throw.
    float projectileSpeed = 0.0f;
    /// Seconds a bullet or pellet lives; grenades live until their first contact.
    float projectileLifeTime = 0.0f;
    /// Seconds between two shots.
    float fireDelay = 0.0f;
    /// Added to the damage of every projectile of this gun.
    int gunBaseDamage = 0;

    ENGINE_REFLECT(GunSO, "VexloCore.GunSO", Vexlo::BaseScriptableObject, type, projectilePrefab, projectileSpeed,
                   projectileLifeTime, fireDelay, gunBaseDamage)
};

}  // namespace VexloCore
