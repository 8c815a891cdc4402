#pragma once
// Physics layer masks of the game, one bit each (the layer number is the bit's position).

struct Layers {
    static constexpr int PLAYER_LAYER = 128;       // layer 7
    static constexpr int COLLECTABLE_LAYER = 512;  // layer 9
    static constexpr int HITBOX_LAYER = 1024;      // layer 10
    static constexpr int ENEMY_LAYER = 2048;       // layer 11
    static constexpr int BUILDING_LAYER = 8192;    // layer 13
};
