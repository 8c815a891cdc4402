/*
 * Produces random numbers from two separately seeded streams, so draws for presentation do not
 * shift the main sequence. The static Random helpers, including the sphere and circle ones, all
 * draw from the main stream. Random::seed restarts both streams.
 */
#include "engine/base/Random.h"

namespace engine {

namespace {
// Keeps the presentation stream's sequence apart from the main one for the same seed.
constexpr uint64_t kPresentationSalt = 0x9e3779b97f4a7c15ull;
constexpr uint64_t kDefaultSeed = 0x5eed;
}  // namespace

RandomStream& Random::mainStream() {
    static RandomStream stream(kDefaultSeed);
    return stream;
}

RandomStream& Random::presentation() {
    static RandomStream stream(kDefaultSeed ^ kPresentationSalt);
    return stream;
}

void Random::seed(uint64_t seed) {
    mainStream().seed(seed);
    presentation().seed(seed ^ kPresentationSalt);
}

int Random::range(int min, int max) { return mainStream().range(min, max); }

float Random::value() { return mainStream().value(); }

float Random::range(float min, float max) { return mainStream().range(min, max); }

int RandomStream::range(int min, int max) {
    // max is exclusive, so range(0, 3) gives 0, 1 or 2. An empty range returns min without
    // drawing, leaving the sequence where it was.
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, int64_t(max) - 1);
    return static_cast<int>(dist(_generator));
}

float RandomStream::value() {
    // 24 random bits over 2^24 - 1 gives every float step in [0, 1] with both ends reachable.
    constexpr uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(_generator() >> 40) / static_cast<float>(kSteps);
}

// Unlike the int form, max itself can be returned.
float RandomStream::range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::insideUnitSphere() {
    // Redraws points of the cube that fall outside the sphere, which keeps the density even. The
    // number of draws varies, so a call advances the main stream by a varying amount.
    for (;;) {
        Vector3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
