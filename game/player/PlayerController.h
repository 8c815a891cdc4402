#pragma once
// The player's character: walks by the joystick on the navigation mesh, locks on to the nearest
// bot at night and fires, collects pick-ups, takes damage and leaves a grave at zero health.
//
// Lifecycle: start() sends PLAYER_INITIALIZED; nothing moves before GAME_STARTED. Pick-ups are
// trigger contacts (delivered after the physics step); the lock and the gun run in update().
#include <vector>

#include "core/EventSubscriptions.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/player/HealthBar.h"
#include "game/shared/EventData.h"
#include "game/shared/IDamageable.h"
#include "game/weapons/GunController.h"

class Collectable;

class PlayerController : public engine::Component, public IDamageable {
public:
    /// Joystick deflections below this length set no new destination.
    static constexpr float kDeadZone = 0.1f;
    static constexpr const char* kRunParameter = "Run";
    static constexpr const char* kGraveParentTag = "GraveParent";

    PlayerController();
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    [[nodiscard]] int health() const override { return _health; }
    void setHealth(int health) override { _health = health; }
    void applyDamage(int damage) override;

    // Event handlers.
    void gameStarted(engine::Object* sender, Vexlo::Event<EventData::None>& e);
    void onLevelComplete(engine::Object* sender, Vexlo::Event<EventData::None>& e);
    void canFight(engine::Object* sender, Vexlo::Event<EventData::CanFight>& e);
    void enemyKilled(engine::Object* sender, Vexlo::Event<EventData::EnemyKilled>& e);

    /// Applies a pick-up's effect (gun, damage, maximum health) and collects it.
    void pickUp(Collectable& collectable);

    // State, for the game's other parts and for tests.
    [[nodiscard]] bool isGameStarted() const { return _gameStarted; }
    [[nodiscard]] bool isLocked() const { return _lockEnemy; }
    [[nodiscard]] engine::Transform* currentEnemy() const { return _currentEnemy.get(); }
    [[nodiscard]] const engine::Ref<engine::Transform>& lastEnemy() const { return _lastEnemy; }
    [[nodiscard]] int maxHealth() const { return _playerMaxHealth; }
    [[nodiscard]] int currentDamage() const { return _currentDamage; }
    [[nodiscard]] engine::SceneObject* activeGun() const { return _activeGun.get(); }
    [[nodiscard]] GunController* gunController() const { return _gunController.get(); }
    [[nodiscard]] float shootRange() const { return _shootRange; }
    /// The floating joystick found at GAME_STARTED, or null.
    [[nodiscard]] engine::FloatingJoystick* joystick() const { return _joystick.get(); }

private:
    void move();
    void searchEnemy();
    void endLock();
    void setRun(bool run);
    void stopGun();
    void die();

    bool _gameStarted = false;
    engine::Ref<engine::FloatingJoystick> _joystick;
    float _playerSpeed = 5.0f;
    float _shootRange = 5.0f;
    engine::Ref<engine::NavAgent> _playerAgent;
    engine::Vector3 _direction{0.0f};
    float _angularSpeed = 0.0f;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<HealthBar> _healthBar;
    engine::Ref<GunController> _gunController;
    std::vector<engine::Ref<engine::SceneObject>> _guns;
    std::vector<engine::Ref<engine::Prefab>> _gunPrefabs;
    engine::Ref<engine::SceneObject> _activeGun;
    engine::Ref<engine::SceneObject> _emoji;  // held, not used
    engine::Ref<engine::SceneObject> _playerModel;
    engine::Ref<engine::SceneObject> _shadow;
    int _playerMaxHealth = 100;
    int _currentDamage = 0;
    int _health = 0;
    engine::Ref<engine::Transform> _grave;
    engine::Ref<engine::Transform> _graveHead;
    engine::Ref<engine::Transform> _graveParent;
    bool _lockEnemy = false;
    bool _canFight = false;
    engine::Ref<engine::Transform> _currentEnemy;
    engine::Ref<engine::Transform> _lastEnemy;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(PlayerController, "PlayerController", engine::Component, _playerSpeed, _shootRange, _healthBar,
                   _gunController, _guns, _gunPrefabs, _activeGun, _emoji, _playerModel, _shadow, _playerMaxHealth,
                   _currentDamage, _grave, _graveHead)
};
