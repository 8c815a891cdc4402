#pragma once
// Random picks from the engine's seedable random source.

#include <cstddef>
#include <stdexcept>

#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace Vexlo {

struct RandomExtensions {
    /// An element at a uniformly random index of any indexable list; raises std::out_of_range
    /// for an empty one.
    template <class TList>
    static const auto& getRandomElement(const TList& collection) {
        const auto count = static_cast<int>(std::size(collection));
        if (count == 0) throw std::out_of_range("[RandomExtensions::getRandomElement] The collection is empty.");
        return collection[static_cast<std::size_t>(engine::Random::range(0, count))];
    }
    /// Uniform float in [v.x, v.y].
    static float randomBetweenXY(const engine::Vector2& v) { return engine::Random::range(v.x, v.y); }
    /// Uniform integer from the integer part of v.x to that of v.y, both included.
    static int randomBetweenXYInt(const engine::Vector2& v) {
        return engine::Random::range(static_cast<int>(v.x), static_cast<int>(v.y) + 1);
    }
};

}  // namespace Vexlo
