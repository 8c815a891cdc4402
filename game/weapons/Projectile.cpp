#include "game/weapons/Projectile.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "core/VexloExtensions.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "game/shared/IDamageable.h"
#include "game/shared/Layers.h"
#include "game/weapons/Louncher.h"

#include "util/pool/ObjectPool.h"

using namespace engine;

namespace {

/// True when the template's root carries a Projectile: only those can find their way back.
bool isProjectileTemplate(const Prefab& prefab) {
    const auto components = prefab.root().find("components");
    if (components == prefab.root().end() || !components->is_array()) return false;
    for (const auto& component : *components)
        // Compared as a string in place: a comparison with the json of a literal would allocate.
        if (const auto type = component.find("type");
            type != component.end() && type->is_string() && type->get_ref<const std::string&>() == "Projectile")
            return true;
    return false;
}

/// The object pool of the scene the projectiles go to, made there on the first shot.
Vexlo::ObjectPool& scenePool() {
    if (auto* pool = World::current().findObjectOfType<Vexlo::ObjectPool>()) return *pool;
    return SceneObject::create("ObjectPool").addComponent<Vexlo::ObjectPool>();
}

}  // namespace

SceneObject& Projectile::spawn(const Prefab& prefab, const Vector3& at) {
    const InstantiateOptions placement{.position = at, .rotation = std::nullopt, .parent = nullptr};
    if (!isProjectileTemplate(prefab)) return instantiate(prefab, placement);
    const int entityType = prefab.instanceId();
    const auto make = [&]() -> SceneObject* {
        SceneObject& made = instantiate(prefab, placement);
        if (auto* projectile = made.getComponent<Projectile>()) projectile->rememberTemplate(entityType);
        return &made;
    };
    // Passed by reference: a std::function holding the lambda's captures would allocate per shot.
    SceneObject* object = scenePool().acquire(kPoolCategory, entityType, std::ref(make));
    // A reused one is still where its last flight ended.
    auto* projectile = object->getComponent<Projectile>();
    object->transform().setPositionAndRotation(at, projectile ? projectile->_templateRotation : object->transform().rotation());
    if (projectile) projectile->_stepStart = at;
    return *object;
}

void Projectile::retire(SceneObject& object, float delay) {
    if (auto* projectile = object.getComponent<Projectile>(); projectile && projectile->_pooled)
        projectile->releaseAfter(delay);
    else
        Object::destroy(&object, delay);
}

void Projectile::rememberTemplate(int entityType) {
    _pooled = true;
    _entityType = entityType;
    _templateDamage = damage;
    _templateRotation = transform().rotation();
    // What the hit hides (the body and its trail) and the template shows.
    for (MeshRenderer* renderer : sceneObject().getComponentsInChildren<MeshRenderer>())
        if (renderer->enabled()) _templateRenderers.emplace_back(renderer);
    if (auto* body = sceneObject().getComponent<Rigidbody>()) _templateConstraints = body->constraints();
    if (auto* louncher = sceneObject().getComponent<Louncher>()) _templateLastPosition = louncher->lastPos;
}

void Projectile::releaseAfter(float delay) {
    const double at = Time::timeAsDouble() + std::max(0.0f, delay);
    if (_releaseAt < 0.0 || at < _releaseAt) _releaseAt = at;
}

void Projectile::fixedUpdate() { _stepStart = transform().position(); }

void Projectile::update() {
    // The same tolerance as delayed destruction: frame times that add up to the delay reach it.
    if (_releaseAt >= 0.0 && Time::timeAsDouble() + 1e-6 >= _releaseAt) release();
}

void Projectile::release() {
    _releaseAt = -1.0;
    auto* pool = _pooled ? World::current().findObjectOfType<Vexlo::ObjectPool>() : nullptr;
    if (!pool) {
        Object::destroy(&sceneObject());
        return;
    }
    pool->release(&sceneObject());
    // Waiting in the pool, the collider is switched off too (a hit has done so already). The reuse
    // then switches the object on with its body first and the collider after it: the collider
    // joins the physics world once, as the body's shape, and takes its kept Bullet objects back.
    // Switched on with the object, it would join as a bodiless shape and be rebuilt at once when
    // the body follows, allocating both times.
    if (!sceneObject().activeSelf())
        if (auto* collider = sceneObject().getComponent<Collider>()) collider->setEnabled(false);
}

void Projectile::prepareForReuse() {
    _spent = false;
    _stepStart.reset();
    _releaseAt = -1.0;
    damage = _templateDamage;
    for (const Ref<MeshRenderer>& renderer : _templateRenderers)
        if (renderer) renderer->setEnabled(true);
    // The constraints before the collider: while it is off a change of the body rebuilds nothing.
    auto* body = sceneObject().getComponent<Rigidbody>();
    if (body) body->setConstraints(_templateConstraints);
    if (auto* collider = sceneObject().getComponent<Collider>()) collider->setEnabled(true);
    if (body) {
        body->setVelocity(Vector3(0.0f));
        body->setAngularVelocity(Vector3(0.0f));
    }
    if (auto* louncher = sceneObject().getComponent<Louncher>()) louncher->lastPos = _templateLastPosition;
}

void Projectile::onTriggerEnter(Collider& other) {
    // Contacts gathered in the same step arrive one after another; only the first one counts.
    if (_spent) return;
    _spent = true;
    hide();
    if (_type == projectileType::grenade) TweenManager::current().killTweensOf(&transform());
    // A fast shot can pass well into (or through) what it hit within one physics step: the hit
    // is where its path of this step entered the other collider, so its sparks show there and
    // not under the ground.
    if (_stepStart) transform().setPosition(other.bounds().entryPoint(*_stepStart, transform().position()));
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
    retire(sceneObject(), kRemoveDelay);
}

void Projectile::hide() {
    // The projectile and what it draws with it (its trail).
    hideRenderers(sceneObject());
    if (auto* collider = sceneObject().getComponent<Collider>()) collider->setEnabled(false);
    if (auto* body = sceneObject().getComponent<Rigidbody>()) body->setConstraints(RigidbodyConstraints::FreezeAll);
}

void Projectile::hideRenderers(SceneObject& object) {
    // Visited in place (the active part of the tree, as getComponentsInChildren lists it).
    if (!object.activeInHierarchy()) return;
    object.forEachComponent<MeshRenderer>([](MeshRenderer& renderer) { renderer.setEnabled(false); });
    for (size_t i = 0; i < object.childCount(); ++i) hideRenderers(*object.childAt(i));
}

void Projectile::blast() {
    for (Collider* hit : Physics::overlapSphere(transform().position(), kBlastRadius, Layers::HITBOX_LAYER))
        if (auto* damageable = hit->sceneObject().getComponent<IDamageable>()) damageable->applyDamage(damage / 2);
}

ENGINE_REFLECT_DEFINE(Projectile)
