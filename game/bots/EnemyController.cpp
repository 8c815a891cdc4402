#include "game/bots/EnemyController.h"

#include <algorithm>

#include "core/VexloExtensions.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/NearestColliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/World.h"
#include "game/pickups/Collectable.h"
#include "game/player/Grave.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "game/shared/Layers.h"
#include "game/weapons/GunModels.h"

using namespace engine;
using Vexlo::Event;
using Vexlo::VexloExtensions;

namespace {
const int kRunHash = Animator::stringToHash(EnemyController::kRunParameter);
const int kWalkableMask = 1 << NavMesh::getAreaFromName(NavMesh::kWalkable);
/// How far inside the shooting range a shape's centre must be for the sure test of searchTarget:
/// well clear of the rounding of the physics query it stands in for.
constexpr float kSureMargin = 0.01f;
}  // namespace

EnemyController::EnemyController() {
    _subscriptions.on(Events::GAME_STARTED, this, &EnemyController::gameStarted)
        .on(Events::LEVEL_FAILED, this, &EnemyController::gameStoped)
        .on(Events::LEVEL_COMPLETED, this, &EnemyController::gameStoped)
        .on(Events::GO_AROUND_PLAYER, this, &EnemyController::goAroundPlayer)
        .on(Events::CAN_FIGHT, this, &EnemyController::canFight);
}

void EnemyController::onEnable() { _subscriptions.subscribe(*this); }

void EnemyController::onDisable() { _subscriptions.unsubscribe(); }

void EnemyController::start() {
    _healthBar = sceneObject().getComponentInChildren<HealthBar>();
    _enemyAgent = sceneObject().getComponent<NavAgent>();
    if (_enemyAgent) _angularSpeed = _enemyAgent->angularSpeed();
    _gunController = sceneObject().getComponent<GunController>();
    _ownCollider = sceneObject().getComponent<CapsuleCollider>();
    _ownBody = bodyOf(_ownCollider.get());
    _health = _enemyMaxHealth;
    if (_healthBar) _healthBar->changeHealthBar(100.0f);
    _animator = sceneObject().getComponentInChildren<Animator>();
    if (SceneObject* graves = World::current().findWithTag(kGraveParentTag)) _graveParent = &graves->transform();
}

void EnemyController::update() {
    if (!_gameStarted) {
        stopAgent();
        _targetTransform = nullptr;
        return;
    }
    showNightSign(_canFight);

    if (_goAroundPlayer && _canFight) {
        // Heading for the player: no search and no firing, and the activity zone does not count.
        if (!_player || glm::distance(transform().position(), _player->position()) <= _maxOrbit) {
            _goAroundPlayer = false;
        } else if (!_enemyAgent || !_enemyAgent->hasPath()) {
            goAroundTarget(*_player);
        } else {
            setRun(true);
        }
        return;
    }

    if (!canMove) {
        stopAgent();
        return;
    }
    setRun(true);

    if (_canFight) {
        searchTarget();
    } else {
        if (_gunController && _gunController->shootingNow) _gunController->canShoot = false;
        _targetTransform = nullptr;
        _hasTarget = false;
        if (_enemyAgent) _enemyAgent->setAngularSpeed(_angularSpeed);
        searchCollectable();
    }

    if (!_canFight && _collectable) {
        moveCollectable();
    } else if (!_enemyAgent || !_enemyAgent->hasPath() ||
               _enemyAgent->remainingDistance() <= kNewDestinationDistance) {
        moveRandom();
    }

    if (_hasTarget && _targetTransform) {
        if (_enemyAgent) _enemyAgent->setAngularSpeed(0.0f);
        const Vector3 target = _targetTransform->position();
        transform().lookAt(Vector3(target.x, transform().position().y, target.z));
        if (_gunController && _activeGun && !_gunController->shootingNow) {
            _gunController->canShoot = true;
            _gunController->shoot(*_activeGun, *_targetTransform, _damageIncrease);
        }
    } else {
        if (_enemyAgent) _enemyAgent->setAngularSpeed(_angularSpeed);
        _hasTarget = false;
        stopGun();
    }
}

void EnemyController::showNightSign(bool night) {
    if (!_emoji) return;
    // At night the health bar shows; by day the emblem does. Both are set: a template may start
    // with both shown, and the first day must hide the bar too.
    if (_emoji->activeSelf() != !night) _emoji->setActive(!night);
    if (_healthBar && _healthBar->sceneObject().activeSelf() != night) _healthBar->sceneObject().setActive(night);
}

void EnemyController::searchTarget() {
    const Vector3 here = transform().position();
    const uint32_t characters = kCharacterLayers;
    if (_targetTransform) {
        // A chosen target stays while anyone else is in range, even when it has left the range:
        // only "more than one collider?" matters (its own collider is always among them). Mostly
        // the bot and its target are both plainly inside, and the query would find the two.
        if (_targetCollider && _targetCollider.get() != _ownCollider.get() &&
            surelyInShootRange(_ownCollider.get(), _ownBody.get()) &&
            surelyInShootRange(_targetCollider.get(), _targetBody.get()))
            return;
        NearestColliders<2> search(here, 2);
        Physics::overlapSphere(here, _shootRange, search, characters);
        if (search.count() > 1) return;
    } else {
        // The nearest is the bot's own collider; the target is the next one.
        NearestColliders<2> search(here);
        Physics::overlapSphere(here, _shootRange, search, characters);
        if (search.count() > 1) {
            Collider* nearest = search.nearest(1);
            _targetTransform = &nearest->transform();
            _targetCollider = dynamic_cast<CapsuleCollider*>(nearest);
            _targetBody = bodyOf(_targetCollider.get());
            _hasTarget = true;
            return;
        }
    }
    _hasTarget = false;
    _targetTransform = nullptr;
}

Rigidbody* EnemyController::bodyOf(const CapsuleCollider* collider) {
    Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    return body && &body->sceneObject() == &collider->sceneObject() ? body : nullptr;
}

bool EnemyController::surelyInShootRange(const CapsuleCollider* collider, const Rigidbody* body) const {
    // What the physics query of searchTarget would find for sure: a capsule in the world with its
    // shape (its box is empty without one), on a character layer (characters keep their layers
    // while they play), and moved by the engine rather than simulated (a simulated body's box in
    // the broadphase may trail its pose after a step): its own object's body, noted when it was
    // picked (characters carry one), still switched on and kinematic. Its box is centred on its
    // pose; when that centre, on the capsule's axis, lies inside the range sphere, the shape
    // touches the sphere.
    if (!collider || !body || !collider->isInWorld()) return false;
    if (((kCharacterLayers >> collider->sceneObject().layer()) & 1u) == 0) return false;
    if (!body->isEnabledNow() || !body->isKinematic()) return false;
    const Bounds box = collider->bounds();
    if (box.extents.x <= 0.0f || box.extents.y <= 0.0f || box.extents.z <= 0.0f) return false;
    return glm::distance(transform().position(), box.center) <= _shootRange - kSureMargin;
}

void EnemyController::searchCollectable() {
    // The oldest pick-up in range (the first of the query's list, which is in creation order),
    // kept as the search goes: no list to fill and sort.
    struct Oldest final : OverlapVisitor {
        Collider* found = nullptr;
        bool visit(Collider& collider) override {
            if (!found || collider.instanceId() < found->instanceId()) found = &collider;
            return true;
        }
    } oldest;
    Physics::overlapSphere(transform().position(), _lootRange, oldest, Layers::COLLECTABLE_LAYER);
    _collectable = oldest.found ? &oldest.found->transform() : nullptr;
}

void EnemyController::moveTo(const Vector3& point) {
    if (!_enemyAgent) return;
    if (!_enemyAgent->enabled()) _enemyAgent->setEnabled(true);
    _enemyAgent->resetPath();
    randomDirection = point;
    // No mesh point within the walk radius: no destination this time; a later frame tries again.
    if (auto hit = NavMesh::samplePosition(point, _walkRadius, kWalkableMask))
        (void)_enemyAgent->setDestination(hit->position);
}

Vector3 EnemyController::orbitPoint(const Transform& target) const {
    const float r = Random::range(_minOrbit, _maxOrbit);
    const float dx = Random::range(-r, r);
    const float dz = Random::range(-r, r);
    return target.position() + Vector3(dx, 0.0f, dz);
}

void EnemyController::moveCollectable() {
    if (_collectable) moveTo(_collectable->position());
}

void EnemyController::moveRandom() {
    if (_canFight && _targetTransform)
        moveTo(orbitPoint(*_targetTransform));
    else
        moveTo(transform().position() + Random::insideUnitSphere() * _walkRadius);
}

void EnemyController::goAroundTarget(Transform& target) {
    moveTo(orbitPoint(target));
}

void EnemyController::stopAgent() {
    if (_enemyAgent && _enemyAgent->enabled()) {
        _enemyAgent->setEnabled(false);
        setRun(false);
    }
}

void EnemyController::setRun(bool run) {
    if (_animator) _animator->setBool(kRunHash, run);
}

void EnemyController::stopGun() {
    if (_gunController) _gunController->canShoot = false;
}

void EnemyController::onTriggerEnter(Collider& other) {
    if (auto* collectable = other.sceneObject().getComponent<Collectable>(); collectable && collectable->available())
        pickUp(*collectable);
}

void EnemyController::pickUp(Collectable& collectable) {
    if (collectable.gun) {
        stopGun();
        _activeGun = GunModels::show(_gunPrefabs, _guns, collectable.gun, _activeGun);
    }
    _damageIncrease += collectable.plusDamage;
    _enemyMaxHealth += collectable.plusHealth;
    collectable.collect(sceneObject(), false);
}

void EnemyController::applyDamage(int damage) {
    _health -= damage;
    if (damage > 0) {
        Event<EventData::CharacterHit> hit(Events::CHARACTER_HIT, {&sceneObject(), false});
        VexloExtensions::dispatchEvent(Ref<Component>(this), hit);
    }
    if (_healthBar)
        _healthBar->changeHealthBar(static_cast<float>(_health) / static_cast<float>(_enemyMaxHealth) * 100.0f);
    if (_health > 0) return;
    die();
}

void EnemyController::die() {
    _gameStarted = false;
    if (_enemyAgent) _enemyAgent->setEnabled(false);
    stopGun();
    if (_enemyModel) _enemyModel->setActive(false);
    if (_activeGun) _activeGun->setActive(false);
    if (auto* collider = sceneObject().getComponent<Collider>()) collider->setEnabled(false);
    if (auto* body = sceneObject().getComponent<Rigidbody>())
        body->setConstraints(body->constraints() | RigidbodyConstraints::FreezePosition);

    Event<EventData::EnemyKilled> killed(Events::ENEMY_KILLED, &sceneObject());
    VexloExtensions::dispatchEvent(Ref<Component>(this), killed);

    if (_hitbox) _hitbox->setActive(false);
    if (_healthBar) _healthBar->sceneObject().setActive(false);
    Grave::raise(_grave.get(), _graveHead.get(), _graveParent.get());
}

void EnemyController::gameStarted(Object*, Event<EventData::None>&) {
    _gameStarted = true;
}

void EnemyController::gameStoped(Object*, Event<EventData::None>&) {
    _gameStarted = false;
    stopGun();
}

void EnemyController::goAroundPlayer(Object*, Event<EventData::GoAroundPlayer>& e) {
    _goAroundPlayer = true;
    _player = e.data();
    if (_player) goAroundTarget(*_player);
}

void EnemyController::canFight(Object*, Event<EventData::CanFight>& e) {
    _canFight = e.data();
}

ENGINE_REFLECT_DEFINE(EnemyController)
