#pragma once
// A float range for volumes and pitches; `random()` draws from the closed interval.

#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

struct RangedFloat {
    float minValue = 0.0f;
    float maxValue = 0.0f;

    RangedFloat() = default;
    /// Both ends at `value`.
    RangedFloat(float value) : minValue(value), maxValue(value) {}  // NOLINT: implicit by design
    RangedFloat(float min, float max) : minValue(min), maxValue(max) {}

    /// Uniform in [minValue, maxValue]; the two ends are not put in order.
    [[nodiscard]] float random() const {
        if (minValue == maxValue) return minValue;
        return engine::Random::presentation().range(minValue, maxValue);
    }

    ENGINE_REFLECT_STRUCT(RangedFloat, "Vexlo.RangedFloat", minValue, maxValue)
};

/// Editor marker: shows a RangedFloat as a min-max slider within these bounds.
struct MinMaxRangeAttribute {
    float min;
    float max;
};

}  // namespace Vexlo
