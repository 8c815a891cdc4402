#pragma once
// The root component of a gun model: its data and its muzzle flash.
#include "engine/anim/ParticleEffect.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/weapons/GunSO.h"

class Gun : public engine::Component {
public:
    engine::Ref<VexloCore::GunSO> gunSO;
    /// Held for the content; firing uses the first child of the gun as its muzzle.
    engine::Ref<engine::Transform> muzzle;
    /// The muzzle flash, played at every shot; may be none.
    engine::Ref<engine::ParticleEffect> particle;

    ENGINE_REFLECT(Gun, "Gun", engine::Component, gunSO, muzzle, particle)
};
