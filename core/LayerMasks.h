#pragma once
// The physics layer masks the framework itself tests against, one bit each (the layer number is
// the bit's position). The game adds its own to these (game/shared/Layers.h).

namespace Vexlo {

struct Layers {
    static constexpr int PLAYER_LAYER = 128;    // layer 7
    static constexpr int BUILDING_LAYER = 8192;  // layer 13
};

}  // namespace Vexlo
