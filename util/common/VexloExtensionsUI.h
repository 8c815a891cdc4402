#pragma once
// The framework's value helpers that sit beside the event helpers of core/VexloExtensions.h.
// They are kept in their own struct so that the two never collide. The alpha, scale and
// coordinate setters for interface elements join here once the engine's UI types exist.

#include "engine/base/Math.h"
#include "util/common/RandomExtensions.h"

namespace Vexlo {

struct VexloExtensionsUI {
    /// Uniform float in [vector.x, vector.y].
    static float random(const engine::Vector2& vector) { return RandomExtensions::randomBetweenXY(vector); }
};

}  // namespace Vexlo
