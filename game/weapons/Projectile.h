#pragma once
// A bullet, pellet or grenade: deals its damage to the first damageable thing it touches.
//
// Projectiles are pooled: a spent one goes back to the scene's object pool and the next shot of
// the same template takes it out again, reset to the template's state, instead of a new copy.
#include <optional>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "util/pool/IPooledObject.h"

class Projectile : public engine::Component, public Vexlo::IPooledObject {
public:
    /// The pool category of projectiles; the entity type is the template's instance id.
    static constexpr int kPoolCategory = 1;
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

    /// A projectile of `prefab` at `at`, turned as the template is: a spent one of the same
    /// template from the scene's pool (made when there is none), or a plain copy when the
    /// template has no Projectile component.
    static engine::SceneObject& spawn(const engine::Prefab& prefab, const engine::Vector3& at);
    /// Hands `object` back after `delay` seconds: to the pool when it is a pooled projectile,
    /// otherwise by destroying it. Of several hand-backs asked for, the earliest counts.
    static void retire(engine::SceneObject& object, float delay);

    void onTriggerEnter(engine::Collider& other) override;
    void fixedUpdate() override;
    void update() override;

    /// True once the projectile has hit something; later contacts are ignored.
    [[nodiscard]] bool spent() const { return _spent; }

    [[nodiscard]] int categoryType() const override { return kPoolCategory; }
    [[nodiscard]] int entityType() const override { return _entityType; }
    /// Back to the pool now (destroyed when it was not made by the pool or the pool is gone).
    void release() override;
    /// Undoes what a flight changed: damage, hit state, hidden parts, frozen body, rotation.
    void prepareForReuse() override;

private:
    void hide();
    void blast();
    void releaseAfter(float delay);
    /// Notes the fresh copy's state so that a reuse can restore it.
    void rememberTemplate(int entityType);

    bool _spent = false;
    bool _pooled = false;
    int _entityType = 0;
    int _templateDamage = 0;
    engine::Quaternion _templateRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::RigidbodyConstraints _templateConstraints = engine::RigidbodyConstraints::None;
    engine::Vector3 _templateLastPosition{0.0f};  // a grenade's Louncher
    std::vector<engine::Ref<engine::MeshRenderer>> _templateRenderers;
    double _releaseAt = -1.0;  // game time of the hand-back; negative: none asked for
    std::optional<engine::Vector3> _stepStart;  // where this physics step began (or the spawn)

public:
    ENGINE_REFLECT(Projectile, "Projectile", engine::Component, _type, damage, _destroyParticle, _bloodParticle)
};
