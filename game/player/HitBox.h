#pragma once
// A character's child collider that passes projectile damage on to its owner (the parent).
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "game/shared/IDamageable.h"

class HitBox : public engine::Component, public IDamageable {
public:
    [[nodiscard]] int health() const override { return _health; }
    void setHealth(int health) override { _health = health; }
    /// Calls applyDamage on the parent object's damageable, when there is one.
    void applyDamage(int damage) override;

private:
    int _health = 0;  // held, not used

public:
    ENGINE_REFLECT(HitBox, "HitBox", engine::Component)
};
