#pragma once
// Physics layer masks of the game, one bit each (the layer number is the bit's position). The
// player's and the buildings' come from core/LayerMasks.h, so `Layers::` names them all.

#include "core/LayerMasks.h"

struct Layers : Vexlo::Layers {
    static constexpr int COLLECTABLE_LAYER = 512;  // layer 9
    static constexpr int HITBOX_LAYER = 1024;      // layer 10
    static constexpr int ENEMY_LAYER = 2048;       // layer 11
};
