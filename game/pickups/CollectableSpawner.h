#pragma once
// Lays out sets of pick-ups around its spawn points every day and where a bot fell; hides or
// removes them at night. Its first child is the container of the pick-ups.
#include <vector>

#include "core/EventSubscriptions.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/shared/EventData.h"

class CollectableSpawner : public engine::Component {
public:
    /// Distance of each pick-up from its set's point along x and z.
    static constexpr float kSetSpacing = 1.5f;

    /// At night destroy the container instead of hiding it.
    bool destroyCollactable = false;
    // Held for the content; the layout does not depend on them.
    std::vector<engine::Vector3> lastPos;
    engine::Vector3 spawnPoint{0.0f};

    CollectableSpawner();
    void onEnable() override;
    void onDisable() override;

    /// Lays out one set at `point`: a random gun from _guns as entry 0, then the other entries.
    void spawnPrefab(const engine::Vector3& point);
    /// Where entry `index` of a set at `point` is placed.
    [[nodiscard]] engine::Vector3 setPosition(const engine::Vector3& point, size_t index) const;
    /// The container of the pick-ups (the first child), or null.
    [[nodiscard]] engine::Transform* container() const { return transform().getChild(0); }

    void spawnCollectables(engine::Object* sender, Vexlo::Event<EventData::None>& e);
    void closeCollectable(engine::Object* sender, Vexlo::Event<EventData::None>& e);
    void spawnWhenEnemyKilled(engine::Object* sender, Vexlo::Event<EventData::EnemyKilled>& e);

private:
    void placeInContainer(engine::Transform& pickup, const engine::Vector3& worldPoint) const;

    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    std::vector<engine::Ref<engine::Prefab>> _collectablePrefabs;
    std::vector<engine::Ref<engine::Prefab>> _guns;
    float _offsetY = 0.5f;
    float _spawnPointsRadius = 0.0f;
    float _spaceBetweenCollectables = 1.0f;
    bool _breakLoop = false;
    bool _objectSpawned = false;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(CollectableSpawner, "CollectableSpawner", engine::Component, _spawnPoints, _collectablePrefabs,
                   _guns, _offsetY, destroyCollactable, _spawnPointsRadius, _spaceBetweenCollectables, lastPos,
                   spawnPoint, _breakLoop, _objectSpawned)
};
