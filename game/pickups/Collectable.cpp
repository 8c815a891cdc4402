#include "game/pickups/Collectable.h"

#include "engine/scene/SceneObject.h"

void Collectable::collect() {
    _collected = true;
    // Power-ups ask their spawner (the parent) for a replacement; see PowerUpSpawner.
    engine::Object::destroy(&sceneObject());
}
