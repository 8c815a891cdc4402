#pragma once
// Creates the level's named bots at its spawn points on SPAWN_ENEMY.
#include <string>
#include <vector>

#include "core/EventSubscriptions.h"
#include "engine/assets/Prefab.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/shared/EventData.h"

class EnemySpawner : public engine::Component {
public:
    EnemySpawner();
    void onEnable() override;
    void onDisable() override;

    /// One bot per spawn point, each with a name drawn (and removed) from the name pool.
    void spawnEnemy(engine::Object* sender, Vexlo::Event<EventData::None>& e);

    /// The names not drawn yet.
    [[nodiscard]] const std::vector<std::string>& names() const { return _names; }

private:
    std::vector<engine::Ref<engine::Prefab>> _enemyPrefabs;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    float _spawnRangeOnPoint = 0.0f;
    float _spawnPosYOffset = 0.0f;
    std::vector<std::string> _names;
    // The working pool of a spawn; it is _names itself, so drawn names leave _names for good.
    std::vector<std::string>* _tempNames = nullptr;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(EnemySpawner, "EnemySpawner", engine::Component, _enemyPrefabs, _spawnPoints, _spawnRangeOnPoint,
                   _spawnPosYOffset, _names)
};
