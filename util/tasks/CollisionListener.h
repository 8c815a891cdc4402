#pragma once
// Propagates the game's four contact events up the scene hierarchy from its object.
// Data: `const engine::Collision*` for collisions, `engine::Collider*` (the other) for triggers;
// both valid during the send only.

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class CollisionListener : public engine::Component {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    ENGINE_REFLECT(CollisionListener, "CollisionListener", engine::Component)
};
