#include "game/pickups/Collectable.h"

#include "engine/scene/SceneObject.h"
#include "game/daynight/PowerUpSpawner.h"

void Collectable::collect() {
    _collected = true;
    if (_powerUp)
        if (engine::Transform* spot = transform().parent())
            if (auto* spawner = spot->sceneObject().getComponent<PowerUpSpawner>()) spawner->respawn();
    engine::Object::destroy(&sceneObject());
}
