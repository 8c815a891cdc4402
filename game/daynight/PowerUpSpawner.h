#pragma once
// One power-up spot of a level: shows a random power-up at night and replaces a collected one
// after a pause, but only once the day has begun.

#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"

class StateController;

class PowerUpSpawner : public engine::Component {
public:
    /// Seconds before a collected power-up is replaced; 10 by default.
    float respawnTimer = 10.0f;

    /// Places a random power-up on the spot, as a child of it, and remembers `stateController`
    /// for the respawns.
    void spawn(StateController* stateController);
    /// Removes the spot's first child, if any (one per call).
    void deletePowerUp();
    /// Called when the spot's power-up is collected: after `respawnTimer` seconds a new one
    /// appears if it is day by then.
    void respawn();

private:
    void spawnRandom();
    engine::Task respawnAfterTimer();

    std::vector<engine::Ref<engine::Prefab>> _powerUps;
    engine::Ref<StateController> _stateController;

public:
    ENGINE_REFLECT(PowerUpSpawner, "PowerUpSpawner", engine::Component, _powerUps, respawnTimer)
};
