#pragma once
// The one seedable random source of the engine. Everything random in the game draws from it,
// so a seed reproduces a whole run.

#include <cstdint>
#include <random>

#include "engine/base/Math.h"

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    /// Uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int max);
    /// Uniform float in [min, max] (both ends included).
    static float range(float min, float max);
    /// Uniform float in [0, 1].
    static float value();
    /// Uniform point inside the unit sphere.
    static Vector3 insideUnitSphere();
    /// Uniform point inside the unit circle.
    static Vector2 insideUnitCircle();

private:
    static std::mt19937_64& generator();
};

}  // namespace engine
