#pragma once
// Bot bookkeeping of the day and night cycle: the living bots, the elimination at each night's
// end, sending the bots to the player once the field is at its minimum, the level's completion
// when the last bot dies, and the power-up spots.

#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/daynight/PowerUpSpawner.h"

class NightController : public engine::Component {
public:
    /// The bot count the players-left display and the elimination use; authored per level to
    /// the number of bots it spawns. Only the elimination lowers it (shot bots do not), and each
    /// level load puts back the count it held at the first level load or match start.
    int totalEnemy = 0;
    /// The elimination's floor, and the count at which bots head for the player; 5 by default,
    /// set by each level.
    int wantedMinEnemy = 5;

    NightController();
    void onEnable() override;
    void onDisable() override;

    /// End of a night: removes the bots farthest from the player, halving the count (rounded up)
    /// but never going below `wantedMinEnemy`.
    void killEnemy();
    /// Start of a night: at the minimum, sends GO_AROUND_PLAYER.
    void checkEnemyCount();
    void spawnPowerUps();
    void deletePowerUps();

    /// The bots alive as far as this controller knows (those it collected, minus the dead).
    [[nodiscard]] size_t livingEnemyCount() const;
    [[nodiscard]] int eliminationValue() const { return _eliminationValue; }
    /// Bots the last elimination removed from the field (those shot before it do not count).
    [[nodiscard]] int lastEliminated() const { return _lastEliminated; }
    /// Grows by one with every elimination that removed bots; the banner shows each one once.
    [[nodiscard]] int eliminationRounds() const { return _eliminationRounds; }

    static constexpr const char* kGoAroundPlayerMessage = "go around player";
    static constexpr const char* kEnemyTag = "Enemy";
    static constexpr const char* kPlayerTag = "Player";

private:
    using Signal = Vexlo::Event<engine::Object*>;
    void gameStarted(engine::Object* sender, Signal& e);
    void gameStoped(engine::Object* sender, Signal& e);
    void levelLoaded(engine::Object* sender, Signal& e);
    void enemyKilled(engine::Object* sender, Vexlo::Event<engine::SceneObject*>& e);
    void forgetDeadEnemies();
    void rememberLevelCount();

    bool _gameStarted = false;
    std::vector<engine::Ref<PowerUpSpawner>> _spawnPoints;
    float _respawnTimer = 10.0f;
    int _eliminationValue = 0;
    int _lastEliminated = 0;
    int _eliminationRounds = 0;
    std::vector<engine::Ref<engine::SceneObject>> _enemies;
    engine::Ref<engine::Transform> _player;
    // The count at the first level load (or match start), put back at every level load so a
    // retry starts from the full field.
    int _levelTotalEnemy = -1;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(NightController, "NightController", engine::Component, _respawnTimer, totalEnemy, wantedMinEnemy)
};
