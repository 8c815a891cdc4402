/*
 * Keeps a trigger volume on the player and sets canMove on bots as they enter or leave it.
 */
#include "game/bots/EnemyChecker.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/EnemyController.h"

// Without a player the zone stays where it is.
void EnemyChecker::update() {
    if (_player) transform().setPosition(_player->position());
}

void EnemyChecker::onTriggerEnter(engine::Collider& other) {
    if (auto* bot = other.sceneObject().getComponent<EnemyController>()) bot->canMove = true;
}

void EnemyChecker::onTriggerExit(engine::Collider& other) {
    if (auto* bot = other.sceneObject().getComponent<EnemyController>()) bot->canMove = false;
}

ENGINE_REFLECT_DEFINE(EnemyChecker)
