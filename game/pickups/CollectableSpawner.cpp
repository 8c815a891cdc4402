#include "game/pickups/CollectableSpawner.h"

#include "engine/assets/Instantiate.h"
#include "engine/base/Random.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "game/shared/Events.h"

using namespace engine;

CollectableSpawner::CollectableSpawner() {
    _subscriptions.on(Events::SPAWN_COLLECTABLES, this, &CollectableSpawner::spawnCollectables)
        .on(Events::CLOSE_COLLECTABLES, this, &CollectableSpawner::closeCollectable)
        .on(Events::ENEMY_KILLED, this, &CollectableSpawner::spawnWhenEnemyKilled);
}

void CollectableSpawner::onEnable() { _subscriptions.subscribe(*this); }

void CollectableSpawner::onDisable() { _subscriptions.unsubscribe(); }

Vector3 CollectableSpawner::setPosition(const Vector3& point, size_t index) const {
    // Entry 0 sits at (-1.5, +1.5) from the point; after it odd entries at (+1.5, -1.5) and even
    // ones at (-1.5, -1.5), so later entries share places.
    const float dx = index % 2 == 0 ? -kSetSpacing : kSetSpacing;
    const float dz = index == 0 ? kSetSpacing : -kSetSpacing;
    return {point.x + dx, point.y + _offsetY, point.z + dz};
}

void CollectableSpawner::spawnPrefab(const Vector3& point) {
    if (!_guns.empty() && !_collectablePrefabs.empty())
        _collectablePrefabs[0] = _guns[static_cast<size_t>(Random::range(0, static_cast<int>(_guns.size())))];
    Transform* box = container();
    for (size_t i = 0; i < _collectablePrefabs.size(); ++i) {
        const Prefab* prefab = _collectablePrefabs[i].get();
        if (!prefab) continue;
        SceneObject& pickup = instantiate(*prefab, {.position = std::nullopt, .rotation = std::nullopt, .parent = box});
        placeInContainer(pickup.transform(), setPosition(point, i));
    }
    if (box)
        if (auto* appear = box->sceneObject().getComponent<TweenComponent>()) appear->restart();
}

void CollectableSpawner::placeInContainer(Transform& pickup, const Vector3& worldPoint) const {
    const Transform* box = pickup.parent();
    if (!box) {
        pickup.setPosition(worldPoint);
        return;
    }
    // The container's appear animation may have it scaled to nothing while sets are laid out;
    // placing through its scale would collapse every later set onto the container. The place is
    // taken at the container's resting (unit) scale instead.
    pickup.setLocalPosition(box->inverseTransformDirection(worldPoint - box->position()));
}

void CollectableSpawner::spawnCollectables(Object*, Vexlo::Event<EventData::None>&) {
    for (const auto& point : _spawnPoints)
        if (point) spawnPrefab(point->position());
}

void CollectableSpawner::closeCollectable(Object*, Vexlo::Event<EventData::None>&) {
    Transform* box = container();
    if (!box) return;
    if (destroyCollactable)
        Object::destroy(&box->sceneObject());
    else
        box->sceneObject().setActive(false);
}

void CollectableSpawner::spawnWhenEnemyKilled(Object*, Vexlo::Event<EventData::EnemyKilled>& e) {
    if (SceneObject* bot = e.data()) spawnPrefab(bot->transform().position());
}

ENGINE_REFLECT_DEFINE(CollectableSpawner)
