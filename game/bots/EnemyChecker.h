#pragma once
// The activity zone: a trigger volume that travels with the player. Bots inside it may move.
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class EnemyChecker : public engine::Component {
public:
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<engine::Transform> _player;

public:
    ENGINE_REFLECT(EnemyChecker, "EnemyChecker", engine::Component, _player)
};
