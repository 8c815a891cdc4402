#pragma once
// A named bot: wanders and collects by day, picks the nearest other character at night, circles
// it and fires, heads for the player when told, and leaves a grave when shot down.
//
// It moves only while EnemyChecker's zone around the player says so (canMove), except when heading
// for the player. Pick-ups are trigger contacts; everything else runs in update().
#include <cstdint>
#include <vector>

#include "core/EventSubscriptions.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/player/HealthBar.h"
#include "game/shared/EventData.h"
#include "game/shared/IDamageable.h"
#include "game/shared/Layers.h"
#include "game/weapons/GunController.h"

class Collectable;

class EnemyController : public engine::Component, public IDamageable {
public:
    static constexpr const char* kRunParameter = "Run";
    static constexpr const char* kGraveParentTag = "GraveParent";
    /// Without a pick-up in sight a bot picks a new destination this close to its path's end.
    static constexpr float kNewDestinationDistance = 2.0f;
    /// The layers the target search looks at.
    static constexpr uint32_t kCharacterLayers = Layers::ENEMY_LAYER | Layers::PLAYER_LAYER;

    /// Inside the activity zone around the player; written by EnemyChecker.
    bool canMove = false;
    /// The last destination chosen before it was put on the navigation mesh.
    engine::Vector3 randomDirection{0.0f};
    /// Shows the bot's name. (The object's own name is sceneObject().name().)
    engine::Ref<engine::Text> name;

    EnemyController();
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
    void gameStoped(engine::Object* sender, Vexlo::Event<EventData::None>& e);
    void goAroundPlayer(engine::Object* sender, Vexlo::Event<EventData::GoAroundPlayer>& e);
    void canFight(engine::Object* sender, Vexlo::Event<EventData::CanFight>& e);

    void searchTarget();
    void searchCollectable();
    void moveCollectable();
    void moveRandom();
    void goAroundTarget(engine::Transform& target);
    /// Applies a pick-up's effect (gun, damage, maximum health) and collects it.
    void pickUp(Collectable& collectable);

    // State, for the game's other parts and for tests.
    [[nodiscard]] bool isGameStarted() const { return _gameStarted; }
    [[nodiscard]] bool isGoingAroundPlayer() const { return _goAroundPlayer; }
    [[nodiscard]] bool hasTarget() const { return _hasTarget; }
    [[nodiscard]] engine::Transform* targetTransform() const { return _targetTransform.get(); }
    [[nodiscard]] engine::Transform* collectableInSight() const { return _collectable.get(); }
    [[nodiscard]] int maxHealth() const { return _enemyMaxHealth; }
    [[nodiscard]] int damageIncrease() const { return _damageIncrease; }
    [[nodiscard]] float shootRange() const { return _shootRange; }
    [[nodiscard]] engine::SceneObject* activeGun() const { return _activeGun.get(); }
    [[nodiscard]] GunController* gunController() const { return _gunController.get(); }
    [[nodiscard]] engine::NavAgent* agent() const { return _enemyAgent.get(); }

private:
    void moveTo(const engine::Vector3& point);
    [[nodiscard]] engine::Vector3 orbitPoint(const engine::Transform& target) const;
    void showNightSign(bool night);
    void stopAgent();
    void setRun(bool run);
    /// True when the target search's query is sure to find `collider`, moved by `body`, in the
    /// shooting range.
    [[nodiscard]] bool surelyInShootRange(const engine::CapsuleCollider* collider, const engine::Rigidbody* body) const;
    /// The body moving `collider` when it sits on the collider's own object, else null.
    [[nodiscard]] static engine::Rigidbody* bodyOf(const engine::CapsuleCollider* collider);
    void stopGun();
    void die();

    bool _gameStarted = false;
    bool _goAroundPlayer = false;
    engine::Ref<engine::Transform> _graveParent;
    engine::Ref<engine::NavAgent> _enemyAgent;
    float _walkRadius = 5.0f;
    float _minOrbit = 0.0f;
    float _maxOrbit = 0.0f;
    float _lootRange = 0.0f;
    engine::Ref<engine::Animator> _animator;
    bool _hasTarget = false;
    engine::Ref<engine::Transform> _player;
    engine::Ref<engine::Transform> _collectable;
    float _angularSpeed = 0.0f;
    engine::Ref<GunController> _gunController;
    std::vector<engine::Ref<engine::SceneObject>> _guns;
    std::vector<engine::Ref<engine::Prefab>> _gunPrefabs;
    engine::Ref<engine::SceneObject> _activeGun;
    engine::Ref<engine::SceneObject> _hitbox;
    engine::Ref<engine::SceneObject> _enemyModel;
    engine::Ref<engine::SceneObject> _emoji;
    engine::Ref<engine::SceneObject> _shadow;
    int _enemyMaxHealth = 100;
    int _damageIncrease = 0;
    float _shootRange = 5.0f;
    int _health = 0;
    engine::Ref<HealthBar> _healthBar;
    engine::Ref<engine::Transform> _grave;
    engine::Ref<engine::Transform> _graveHead;
    engine::Ref<engine::Transform> _targetTransform;
    /// The target's collider when it is a capsule (characters are), and the bot's own.
    engine::Ref<engine::CapsuleCollider> _targetCollider;
    engine::Ref<engine::CapsuleCollider> _ownCollider;
    engine::Ref<engine::Rigidbody> _targetBody;
    engine::Ref<engine::Rigidbody> _ownBody;
    bool _canFight = false;


    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(EnemyController, "EnemyController", engine::Component, _walkRadius, canMove, _minOrbit, _maxOrbit,
                   _lootRange, _guns, _gunPrefabs, _activeGun, _hitbox, _enemyModel, _emoji, _shadow,
                   _enemyMaxHealth, _damageIncrease, _shootRange, name, _grave, _graveHead)
};
