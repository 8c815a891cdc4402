#pragma once
// The seedable random sources of the engine. Everything random in the game draws from the main
// source, so a seed reproduces a whole run. Variation that must never change a run's outcome
// (a sound's pitch and volume, which clip of a set plays) draws from the presentation stream
// instead, so switching sound off, or playing one sound more, leaves the match as it was.

#include <cstdint>
#include <random>

#include "engine/base/Math.h"

namespace engine {

/// A random stream of its own.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : _generator(seed) {}
    void seed(uint64_t seed) { _generator.seed(seed); }
    /// Uniform integer in [min, max); returns min when max <= min.
    int range(int min, int max);
    /// Uniform float in [min, max] (both ends included).
    float range(float min, float max);
    /// Uniform float in [0, 1].
    float value();

private:
    std::mt19937_64 _generator;
};

class Random {
public:
    /// Seeds the main source and, from the same seed, the presentation stream.
    static void seed(uint64_t seed);
    /// The stream for presentation-only variation (see above); its draws never move the main source.
    static RandomStream& presentation();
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
    static RandomStream& mainStream();
};

}  // namespace engine
