/*
 * Hands damage straight to the parent's damageable and leaves its own stored health alone; without
 * such a parent the damage is dropped.
 */
#include "game/player/HitBox.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

void HitBox::applyDamage(int damage) {
    if (engine::Transform* parent = transform().parent())
        if (auto* owner = parent->sceneObject().getComponent<IDamageable>()) owner->applyDamage(damage);
}

ENGINE_REFLECT_DEFINE(HitBox)
