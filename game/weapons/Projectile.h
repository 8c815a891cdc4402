#pragma once
// A bullet, pellet or grenade: deals its damage to the first damageable thing it touches.
#include "engine/anim/ParticleEffect.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class Projectile : public engine::Component {
public:
    enum class projectileType { bullet = 0, grenade = 1 };

    /// Radius of a grenade's blast when it lands on something that cannot be damaged.
    static constexpr float kBlastRadius = 5.0f;
    /// Seconds a spent projectile stays (hidden) so that its impact effect can play.
    static constexpr float kRemoveDelay = 1.0f;

    projectileType _type = projectileType::bullet;
    /// The template's base damage; each shot adds the shooter's bonus.
    int damage = 0;
    engine::Ref<engine::ParticleEffect> _destroyParticle;
    /// Held for the content, not played.
    engine::Ref<engine::ParticleEffect> _bloodParticle;

    void onTriggerEnter(engine::Collider& other) override;

    /// True once the projectile has hit something; later contacts are ignored.
    [[nodiscard]] bool spent() const { return _spent; }

private:
    void hide();
    void blast();

    bool _spent = false;

public:
    ENGINE_REFLECT(Projectile, "Projectile", engine::Component, _type, damage, _destroyParticle, _bloodParticle)
};
