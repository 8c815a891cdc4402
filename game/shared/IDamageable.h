#pragma once
// What a projectile can hurt: the player, the bots and their hit boxes.

class IDamageable {
public:
    virtual ~IDamageable() = default;
    [[nodiscard]] virtual int health() const = 0;
    virtual void setHealth(int health) = 0;
    virtual void applyDamage(int damage) = 0;
};
