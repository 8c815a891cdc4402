#pragma once
// Smooth two-dimensional gradient noise, the kind used to make lights flicker and terrain roll.

namespace engine {

class PerlinNoise {
public:
    /// Noise at (x, y), in [0, 1] and 0.5 at every integer lattice point. The same point always
    /// gives the same value; neighbouring points give neighbouring values.
    static float sample(float x, float y);
};

}  // namespace engine
