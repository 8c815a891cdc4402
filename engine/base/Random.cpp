#include "engine/base/Random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen(0x5eed);
    return gen;
}

void Random::seed(uint64_t seed) { generator().seed(seed); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, int64_t(max) - 1);
    return static_cast<int>(dist(generator()));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 gives every float step in [0, 1] with both ends reachable.
    constexpr uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(generator()() >> 40) / static_cast<float>(kSteps);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::insideUnitSphere() {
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
