/*
 * Runs the player through one per-frame step and a set of event handlers that switch its flags.
 * update() moves first and searches second, and the two share _lockEnemy and _currentEnemy:
 * searchEnemy() takes a lock, and move() in the next frame turns the body to the target and starts
 * the gun. _gameStarted gates the whole step, _canFight only the fighting. Damage and pick-ups
 * arrive outside this step and change health, damage and gun directly.
 */
#include "game/player/PlayerController.h"

#include <algorithm>

#include "core/VexloExtensions.h"
#include "engine/physics/NearestColliders.h"
#include "engine/physics/Physics.h"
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
// Hashed once, so that setRun(), called in each frame of play, passes a number instead of the
// name.
const int kRunHash = Animator::stringToHash(PlayerController::kRunParameter);
}

// Only lists the handlers; they are connected in onEnable() and released in onDisable().
PlayerController::PlayerController() {
    _subscriptions.on(Events::GAME_STARTED, this, &PlayerController::gameStarted)
        .on(Events::LEVEL_COMPLETED, this, &PlayerController::onLevelComplete)
        .on(Events::CAN_FIGHT, this, &PlayerController::canFight)
        .on(Events::ENEMY_KILLED, this, &PlayerController::enemyKilled);
}

void PlayerController::onEnable() { _subscriptions.subscribe(*this); }

void PlayerController::onDisable() { _subscriptions.unsubscribe(); }

void PlayerController::start() {
    // A handler that runs during this dispatch sees _health still at 0 and no agent yet, as both
    // are set below.
    Event<EventData::PlayerInitialized> initialized(Events::PLAYER_INITIALIZED, &transform());
    VexloExtensions::dispatchEvent(Ref<Component>(this), initialized);
    _health = _playerMaxHealth;
    if (_healthBar) _healthBar->changeHealthBar(100.0f);
    _playerAgent = sceneObject().getComponent<NavAgent>();
    _direction.y = 0.0f;
    if (_playerAgent) {
        _playerAgent->setSpeed(_playerSpeed);
        // Remembered before any lock sets the agent's turning speed to 0; endLock() puts this
        // value back.
        _angularSpeed = _playerAgent->angularSpeed();
    }
    _animator = sceneObject().getComponentInChildren<Animator>();
    if (SceneObject* graves = World::current().findWithTag(kGraveParentTag)) _graveParent = &graves->transform();
}

void PlayerController::update() {
    if (!_gameStarted) {
        // Keeps a target from before the stop from being reported by currentEnemy() while the game
        // is not running.
        _currentEnemy = nullptr;
        return;
    }
    move();
    if (_canFight) {
        searchEnemy();
    } else {
        _currentEnemy = nullptr;
        _lockEnemy = false;
        if (_gunController && _gunController->shootingNow) _gunController->canShoot = false;
    }
}

void PlayerController::move() {
    // Without a joystick the direction is zero, so the player stands still rather than failing.
    _direction = _joystick ? Vector3(_joystick->horizontal(), 0.0f, _joystick->vertical()) : Vector3(0.0f);
    // The dead zone also keeps normalize() below from dividing by zero. A deflection of (0.3, 0,
    // 0.4) has length 0.5 and becomes (0.6, 0, 0.8), so the destination is one unit ahead however
    // far the stick is pushed.
    const bool walking = glm::length(_direction) >= kDeadZone;
    // Below the dead zone the agent finishes the destination it has.
    if (walking && _playerAgent) (void)_playerAgent->setDestination(transform().position() + glm::normalize(_direction));
    setRun(walking);

    // Also clears the target that searchEnemy() leaves behind when it ends a lock. If instead the
    // target itself is gone, the next branch drops the lock, and searchEnemy() can take a new one
    // in the same frame.
    if (!_lockEnemy || !_canFight) {
        endLock();
        _currentEnemy = nullptr;
    } else if (!_currentEnemy) {
        endLock();
    } else {
        // While locked, walking no longer turns the body: it faces the target.
        if (_playerAgent) _playerAgent->setAngularSpeed(0.0f);
        const Vector3 target = _currentEnemy->position();
        // Using the player's own height keeps the body upright when the target stands higher or
        // lower.
        transform().lookAt(Vector3(target.x, transform().position().y, target.z));
        // The gun's loop repeats shots by itself, so shoot() is called only when no loop is
        // running. After a stop, shootingNow stays true until the closing pause ends, which keeps
        // a quick new lock from firing early.
        if (_gunController && _activeGun && !_gunController->shootingNow) {
            _gunController->canShoot = true;
            _gunController->shoot(*_activeGun, *_currentEnemy, _currentDamage);
        }
    }
}

void PlayerController::searchEnemy() {
    const Vector3 here = transform().position();
    if (_lockEnemy) {
        // A lock holds while any bot is in range, even when the locked one has walked out.
        NearestColliders<1> anyone(here, 1);
        Physics::overlapSphere(here, _shootRange, anyone, Layers::ENEMY_LAYER);
        if (anyone.count() == 0) endLock();
        return;
    }
    NearestColliders<1> search(here);
    Physics::overlapSphere(here, _shootRange, search, Layers::ENEMY_LAYER);
    if (Collider* nearest = search.nearest(0)) {
        _currentEnemy = &nearest->transform();
        _lastEnemy = _currentEnemy;
        _lockEnemy = true;
    }
}

// Safe to repeat: move() calls it in every frame without a lock. It leaves _currentEnemy set, for
// move() to clear.
void PlayerController::endLock() {
    _lockEnemy = false;
    if (_playerAgent) _playerAgent->setAngularSpeed(_angularSpeed);
    stopGun();
}

void PlayerController::setRun(bool run) {
    if (_animator) _animator->setBool(kRunHash, run);
}

void PlayerController::stopGun() {
    if (_gunController) _gunController->canShoot = false;
}

void PlayerController::onTriggerEnter(Collider& other) {
    if (auto* collectable = other.sceneObject().getComponent<Collectable>(); collectable && collectable->available())
        pickUp(*collectable);
}

void PlayerController::pickUp(Collectable& collectable) {
    if (collectable.gun) {
        // The running loop still holds the old gun's muzzle and data. Stopping it makes move()
        // call shoot() again, with the new gun, once the loop has ended.
        stopGun();
        _activeGun = GunModels::show(_gunPrefabs, _guns, collectable.gun, _activeGun);
    }
    _currentDamage += collectable.plusDamage;
    // Raises only the maximum; current health stays as it is until a kill refills it.
    _playerMaxHealth += collectable.plusHealth;
    collectable.collect(sceneObject(), true);
}

void PlayerController::applyDamage(int damage) {
    _health -= damage;
    // Zero or negative damage changes health without announcing a hit.
    if (damage > 0) {
        Event<EventData::CharacterHit> hit(Events::CHARACTER_HIT, {&sceneObject(), true});
        VexloExtensions::dispatchEvent(Ref<Component>(this), hit);
    }
    // The casts avoid integer division, which would give 0 for any partial health: 90 of 120 must
    // give 75, not 0.
    if (_healthBar) _healthBar->changeHealthBar(static_cast<float>(_health) / static_cast<float>(_playerMaxHealth) * 100.0f);
    if (_health > 0) return;
    die();
}

void PlayerController::die() {
    Event<EventData::None> failed(Events::LEVEL_FAILED, this);
    VexloExtensions::dispatchEvent(Ref<Component>(this), failed);
    // From here update() returns early, so the player neither walks nor takes a new lock.
    _gameStarted = false;
    stopGun();
    for (const Ref<SceneObject>& part : {Ref<SceneObject>(_healthBar ? &_healthBar->sceneObject() : nullptr),
                                         _playerModel, _shadow, _activeGun})
        if (part) part->setActive(false);
    Grave::raise(_grave.get(), _graveHead.get(), _graveParent.get());
}

void PlayerController::gameStarted(Object*, Event<EventData::None>&) {
    _gameStarted = true;
    // Looked up at each game start, not in start(), so the joystick need not exist before then.
    _joystick = World::current().findObjectOfType<FloatingJoystick>();
}

void PlayerController::onLevelComplete(Object*, Event<EventData::None>&) {
    _gameStarted = false;
    stopGun();
    if (_healthBar) _healthBar->sceneObject().setActive(false);
    setRun(false);
}

void PlayerController::canFight(Object*, Event<EventData::CanFight>& e) {
    _canFight = e.data();
}

void PlayerController::enemyKilled(Object*, Event<EventData::EnemyKilled>& e) {
    SceneObject* bot = e.data();
    // Compares with _lastEnemy because _currentEnemy may already be cleared when the event
    // arrives. Only the death of the bot locked most recently refills health, whoever killed it.
    if (!bot || !_lastEnemy || _lastEnemy.get() != &bot->transform()) return;
    _health = _playerMaxHealth;
    if (_healthBar) _healthBar->changeHealthBar(100.0f);
}

ENGINE_REFLECT_DEFINE(PlayerController)
