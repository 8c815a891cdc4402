/*
 * Answers SPAWN_ENEMY by instantiating a randomly drawn prefab near each usable spawn point and
 * labelling the new bots from a shared name pool. The subscription is set up in the constructor
 * but is live only between onEnable and onDisable. Drawn names are used up, so a later event goes
 * on with what earlier ones left: five names and three bots leave two.
 */
#include "game/bots/EnemySpawner.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/base/Random.h"
#include "engine/reflect/ReflectDefine.h"
#include "game/bots/EnemyController.h"
#include "game/shared/Events.h"

using namespace engine;

EnemySpawner::EnemySpawner() {
    _subscriptions.on(Events::SPAWN_ENEMY, this, &EnemySpawner::spawnEnemy);
}

void EnemySpawner::onEnable() { _subscriptions.subscribe(*this); }

void EnemySpawner::onDisable() { _subscriptions.unsubscribe(); }

void EnemySpawner::spawnEnemy(Object*, Vexlo::Event<EventData::None>&) {
    _tempNames = &_names;
    if (_enemyPrefabs.empty()) return;
    for (const Ref<Transform>& point : _spawnPoints) {
        if (!point) continue;
        const auto index = static_cast<size_t>(Random::range(0, static_cast<int>(_enemyPrefabs.size())));
        const float dx = Random::range(-_spawnRangeOnPoint, _spawnRangeOnPoint);
        const float dz = Random::range(-_spawnRangeOnPoint, _spawnRangeOnPoint);
        const Prefab* prefab = _enemyPrefabs[index].get();
        // An empty prefab slot costs this point its bot for this event; no second draw is made.
        if (!prefab) continue;
        const Vector3 at = point->position();
        // The height is the offset itself, not added to the point's.
        SceneObject& bot = instantiate(*prefab, {.position = Vector3(at.x + dx, _spawnPosYOffset, at.z + dz),
                                                 .rotation = std::nullopt,
                                                 .parent = transform().parent()});
        // Once the pool is empty the remaining bots keep their template's label.
        if (_tempNames->empty()) continue;
        const auto drawn = static_cast<size_t>(Random::range(0, static_cast<int>(_tempNames->size())));
        // Copied, because the erase below shifts the pool's strings. If the pool holds duplicates,
        // the first equal entry goes, so each draw still removes exactly one.
        const std::string name = (*_tempNames)[drawn];
        _tempNames->erase(std::find(_tempNames->begin(), _tempNames->end(), name));
        if (auto* controller = bot.getComponent<EnemyController>(); controller && controller->name)
            controller->name->text = name;
    }
}

ENGINE_REFLECT_DEFINE(EnemySpawner)
