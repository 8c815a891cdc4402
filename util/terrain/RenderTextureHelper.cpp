/*
 * Samples a grid of pixels in a coroutine, reading a column, waiting for the end of the frame,
 * then counting that column's matches. The totals live across the suspensions, and the callback
 * receives their ratio once, after the last column.
 */
#include "util/terrain/RenderTextureHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"

namespace Vexlo {

// Parameters are taken by value because the coroutine outlives the call; its copy of the shared
// pointer keeps the texture alive between frames.
engine::Task RenderTextureHelper::getMatchRatio(std::shared_ptr<engine::RenderTexture> rt, float testOffset,
                                                engine::Color testColor, int testPixelInterval,
                                                std::function<void(float)> callback) {
    // A zero or negative step would never leave the first column.
    const int step = std::max(1, testPixelInterval);
    const int width = rt->width(), height = rt->height();
    // The end bounds are exclusive. A 200 by 100 texture with offset 0.25 and step 10 tests
    // columns 50 to 140 and rows 25 to 65: 10 times 5, or 50 pixels over ten frames.
    const int firstColumn = static_cast<int>(testOffset * static_cast<float>(width));
    const int endColumn = static_cast<int>((1.0f - testOffset) * static_cast<float>(width));
    const int firstRow = static_cast<int>(testOffset * static_cast<float>(height));
    const int endRow = static_cast<int>((1.0f - testOffset) * static_cast<float>(height));
    int matches = 0, tests = 0;
    for (int x = firstColumn; x < endColumn; x += step) {
        const auto column = rt->readPixels(engine::Rect{static_cast<float>(x), 0.0f, 1.0f, static_cast<float>(height)});
        co_await engine::endOfFrame();
        for (int y = firstRow; y < endRow; y += step) {
            ++tests;
            const engine::Color c = column->getPixel(0, y);
            const float difference =
                std::abs(c.r - testColor.r) + std::abs(c.g - testColor.g) + std::abs(c.b - testColor.b);
            // The channel differences add up: 0.003 in each gives 0.009 and matches, 0.004 in each
            // gives 0.012 and does not.
            if (difference < 0.01f) ++matches;
        }
    }
    if (callback) callback(static_cast<float>(matches) / static_cast<float>(tests));
    // The task ends a frame after the callback, so code waiting for the task resumes later than
    // the callback runs.
    co_await engine::nextFrame();
}

}  // namespace Vexlo
