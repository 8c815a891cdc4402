#include "game/daynight/NightController.h"

#include <algorithm>

#include "core/VexloExtensions.h"
#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/World.h"
#include "game/daynight/LiveObjects.h"
#include "game/daynight/StateController.h"
#include "game/shared/Events.h"

using Vexlo::VexloExtensions;

NightController::NightController() {
    _subscriptions.on(Events::GAME_STARTED, this, &NightController::gameStarted)
        .on(Events::ENEMY_KILLED, this, &NightController::enemyKilled)
        .on(Events::LEVEL_FAILED, this, &NightController::gameStoped)
        .on(Events::LEVEL_COMPLETED, this, &NightController::gameStoped)
        .on(Events::LEVEL_LOADED, this, &NightController::levelLoaded);
}

void NightController::onEnable() { _subscriptions.subscribe(*this); }

void NightController::onDisable() { _subscriptions.unsubscribe(); }

void NightController::gameStarted(engine::Object*, Signal&) {
    rememberLevelCount();
    _gameStarted = true;
    _enemies.clear();
    for (engine::SceneObject* bot : live_objects::findWithTag(kEnemyTag)) _enemies.emplace_back(bot);
    engine::SceneObject* player = live_objects::findFirstWithTag(kPlayerTag);
    _player = player ? &player->transform() : nullptr;
    _spawnPoints.clear();
    for (PowerUpSpawner* spawner : engine::World::current().findObjectsOfType<PowerUpSpawner>())
        if (!live_objects::isLeaving(spawner->sceneObject())) _spawnPoints.emplace_back(spawner);
}

void NightController::gameStoped(engine::Object*, Signal&) { _gameStarted = false; }

void NightController::levelLoaded(engine::Object*, Signal&) {
    // The "State" object may outlive the level (it can sit in the game scene); a retry must
    // start from the level's full field, not from the count the last match eliminated down to.
    rememberLevelCount();
    totalEnemy = _levelTotalEnemy;
}

void NightController::rememberLevelCount() {
    // The count in place when the first level loads (or the first match starts, whichever is
    // first): a count set by code after creation is kept, and nothing has been eliminated yet.
    if (_levelTotalEnemy < 0) _levelTotalEnemy = totalEnemy;
}

void NightController::enemyKilled(engine::Object*, Vexlo::Event<engine::SceneObject*>& e) {
    engine::SceneObject* bot = e.data();
    const auto found = std::find_if(_enemies.begin(), _enemies.end(),
                                    [bot](const engine::Ref<engine::SceneObject>& r) { return r.get() == bot; });
    // A bot reported twice must not complete the level twice.
    if (found == _enemies.end()) return;
    _enemies.erase(found);
    if (bot) engine::Object::destroy(bot);
    forgetDeadEnemies();
    // A bullet still in flight when the player died: the match has ended and stays lost.
    if (_enemies.empty() && _gameStarted) {
        Vexlo::Event<engine::Object*> completed(Events::LEVEL_COMPLETED, this);
        VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(this), completed);
    }
}

void NightController::forgetDeadEnemies() {
    std::erase_if(_enemies, [](const engine::Ref<engine::SceneObject>& r) { return !r || live_objects::isLeaving(*r); });
}

size_t NightController::livingEnemyCount() const {
    return static_cast<size_t>(std::count_if(_enemies.begin(), _enemies.end(), [](const engine::Ref<engine::SceneObject>& r) {
        return r && !live_objects::isLeaving(*r);
    }));
}

void NightController::killEnemy() {
    if (!_gameStarted || totalEnemy <= wantedMinEnemy) return;
    _eliminationValue = totalEnemy / 2;
    totalEnemy -= _eliminationValue;
    const int targetCount = totalEnemy;
    forgetDeadEnemies();
    const int living = static_cast<int>(_enemies.size());
    // Shooting has already brought the field down to the target.
    if (targetCount >= living) return;

    // Without a player (it was removed) distances are taken from the world's origin.
    const engine::Vector3 center = _player ? _player->position() : engine::Vector3(0.0f);
    std::sort(_enemies.begin(), _enemies.end(),
              [&center](const engine::Ref<engine::SceneObject>& a, const engine::Ref<engine::SceneObject>& b) {
                  const engine::Vector3 da = a->transform().position() - center;
                  const engine::Vector3 db = b->transform().position() - center;
                  return glm::dot(da, da) < glm::dot(db, db);
              });
    totalEnemy = living;
    int removed = 0;
    for (int i = 0; i < living - targetCount; ++i) {
        if (totalEnemy <= wantedMinEnemy) continue;
        // Removed directly: no ENEMY_KILLED, no grave, no pick-ups, no completion check.
        engine::Object::destroy(_enemies.back().get());
        _enemies.pop_back();
        --totalEnemy;
        ++removed;
    }
    if (removed > 0) {
        _lastEliminated = removed;
        ++_eliminationRounds;
    }
}

void NightController::checkEnemyCount() {
    if (!_gameStarted || totalEnemy > wantedMinEnemy) return;
    Vexlo::Event<engine::Transform*> e(Events::GO_AROUND_PLAYER, _player.get());
    VexloExtensions::dispatchEvent<engine::Transform*>(engine::Ref<engine::Component>(this), e);
    engine::Log::info(kGoAroundPlayerMessage);
}

void NightController::spawnPowerUps() {
    StateController* state = sceneObject().getComponent<StateController>();
    for (const engine::Ref<PowerUpSpawner>& spawner : _spawnPoints) {
        if (!_gameStarted) break;
        if (!spawner) continue;
        spawner->spawn(state);
        spawner->respawnTimer = _respawnTimer;
    }
}

void NightController::deletePowerUps() {
    for (const engine::Ref<PowerUpSpawner>& spawner : _spawnPoints) {
        if (!_gameStarted) break;
        if (spawner) spawner->deletePowerUp();
    }
}

ENGINE_REFLECT_DEFINE(NightController)
