#pragma once
// Measures, over several frames, how much of a render texture shows a given colour: one
// one-pixel column is read back per frame, so the measurement does not stall a single frame.

#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/runtime/Task.h"

namespace engine {
class RenderTexture;
}

namespace Vexlo {

struct RenderTextureHelper {
    /// A task for the caller to start: tests the columns and rows from `testOffset` to
    /// 1 - `testOffset` of the texture's size, every `testPixelInterval`-th pixel each way, one
    /// column per frame, and hands `callback` the share of tested pixels whose red, green and blue
    /// differ from `testColor` by less than 0.01 in sum (alpha ignored). An empty test area gives
    /// 0 / 0 (not a number). An interval below 1 counts as 1.
    static engine::Task getMatchRatio(std::shared_ptr<engine::RenderTexture> rt, float testOffset,
                                      engine::Color testColor, int testPixelInterval,
                                      std::function<void(float)> callback);
};

}  // namespace Vexlo
