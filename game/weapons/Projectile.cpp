#include "game/weapons/Projectile.h"

#include "core/VexloExtensions.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "game/shared/IDamageable.h"
#include "game/shared/Layers.h"

using namespace engine;

void Projectile::onTriggerEnter(Collider& other) {
    // Contacts gathered in the same step arrive one after another; only the first one counts.
    if (_spent) return;
    _spent = true;
    hide();
    if (_type == projectileType::grenade) TweenManager::current().killTweensOf(&transform());
    if (_destroyParticle) _destroyParticle->play();
    if (auto* damageable = other.sceneObject().getComponent<IDamageable>()) {
        damageable->applyDamage(damage);
    } else if (_type == projectileType::grenade) {
        blast();
    }
    if (_type == projectileType::grenade) {
        Vexlo::Event<EventData::GrenadeBlast> landed(Events::GRENADE_BLAST, transform().position());
        Vexlo::VexloExtensions::dispatchEvent(Ref<Component>(this), landed);
    }
    Object::destroy(&sceneObject(), kRemoveDelay);
}

void Projectile::hide() {
    // The projectile and what it draws with it (its trail).
    for (MeshRenderer* renderer : sceneObject().getComponentsInChildren<MeshRenderer>()) renderer->setEnabled(false);
    if (auto* collider = sceneObject().getComponent<Collider>()) collider->setEnabled(false);
    if (auto* body = sceneObject().getComponent<Rigidbody>()) body->setConstraints(RigidbodyConstraints::FreezeAll);
}

void Projectile::blast() {
    for (Collider* hit : Physics::overlapSphere(transform().position(), kBlastRadius, Layers::HITBOX_LAYER))
        if (auto* damageable = hit->sceneObject().getComponent<IDamageable>()) damageable->applyDamage(damage / 2);
}

ENGINE_REFLECT_DEFINE(Projectile)
