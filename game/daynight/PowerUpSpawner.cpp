/*
 * Treats the child list of the spot's transform as the only record of what lies there: spawning
 * adds a child, and removal takes the first one.
 */
#include "game/daynight/PowerUpSpawner.h"

#include "engine/assets/Instantiate.h"
#include "engine/base/Random.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/daynight/StateController.h"

void PowerUpSpawner::spawn(StateController* stateController) {
    _stateController = stateController;
    spawnRandom();
}

void PowerUpSpawner::spawnRandom() {
    if (_powerUps.empty()) return;
    const engine::Ref<engine::Prefab>& chosen = _powerUps[static_cast<size_t>(engine::Random::range(0, static_cast<int>(_powerUps.size())))];
    // An empty entry that is drawn leaves the spot bare this time; there is no second draw.
    if (!chosen) return;
    // The template keeps its authored rotation; only the position is the spot's.
    engine::instantiate(*chosen, {.position = transform().position(), .rotation = std::nullopt, .parent = &transform()});
}

void PowerUpSpawner::deletePowerUp() {
    if (transform().childCount() == 0) return;
    engine::Object::destroy(&transform().getChild(0)->sceneObject());
}

void PowerUpSpawner::respawn() { engine::startTask(*this, respawnAfterTimer()); }

engine::Task PowerUpSpawner::respawnAfterTimer() {
    co_await engine::seconds(respawnTimer);
    // Tested after the wait: with a timer of 10, a pick-up collected 5 seconds before dawn returns
    // 5 seconds into the day.
    if (_stateController && _stateController->isDay) spawnRandom();
}

ENGINE_REFLECT_DEFINE(PowerUpSpawner)
