#pragma once
// A pick-up: a gun, extra damage, extra maximum health, or a combination.
#include "engine/assets/Prefab.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class Collectable : public engine::Component {
public:
    /// The gun template this pick-up hands over; collectors match it against their own list.
    engine::Ref<engine::Prefab> gun;
    int plusDamage = 0;
    int plusHealth = 0;

    /// Called by the collector after it has applied the effect: tells the game who took it
    /// (PICKED_UP), asks a power-up's spawner for a replacement, then removes the pick-up.
    void collect(engine::SceneObject& collector, bool byPlayer);
    /// False once collected: a pick-up touched by two colliders of one character in the same
    /// step must give its effect once.
    [[nodiscard]] bool available() const { return !sceneObject().isDestroyPending() && !_collected; }
    [[nodiscard]] bool isPowerUp() const { return _powerUp; }

private:
    bool _powerUp = false;
    bool _collected = false;

public:
    ENGINE_REFLECT(Collectable, "Collectable", engine::Component, gun, plusDamage, plusHealth, _powerUp)
};
