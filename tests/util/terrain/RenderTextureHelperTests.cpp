/*
 * Paints a texture with a known share of two colours, measures it with the match-ratio task and
 * checks both the ratio and the number of frames taken. Rendering needs an OpenGL context, which
 * one offscreen window provides for the whole suite. The measurement runs as a task on a component
 * and hands its ratio to a callback, while the test steps frames until it arrives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Task.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenWindow.h"
#include "util/terrain/RenderTextureHelper.h"

using namespace engine;

class RenderTextureHelperTest : public testing_support::EngineFixture {
protected:
    static void SetUpTestSuite() { s_window.open(32, 32); }
    static void TearDownTestSuite() { s_window.window.reset(); }
    void SetUp() override {
        EngineFixture::SetUp();
        // A machine without a context skips these tests instead of failing them, and shows the
        // reason why the window could not open.
        if (!s_window.window) GTEST_SKIP() << "no OpenGL 3.3 context in this environment: " << s_window.error;
    }

    /// A 20 x 10 texture: its left half green, its right half red.
    std::shared_ptr<RenderTexture> halfGreenHalfRed() {
        auto target = std::make_shared<RenderTexture>(20, 10);
        for (const auto& [x, colour] : {std::pair{0.0f, Color::green()}, std::pair{0.5f, Color::red()}}) {
            auto& object = makeObject("Camera");
            auto& camera = object.addComponent<Camera>();
            camera.backgroundColor = colour;
            // The rectangle is in fractions of the target: x = 0 covers columns 0 to 9 and x = 0.5
            // columns 10 to 19. Each camera fills its half with its background colour.
            camera.rect = Rect{x, 0.0f, 0.5f, 1.0f};
            camera.setTargetTexture(target);
        }
        step();
        Renderer::current().render(32, 32);
        return target;
    }

    /// Runs the measurement to its end; returns the frames it took and the reported ratio.
    std::pair<int, std::optional<float>> measure(std::shared_ptr<RenderTexture> target, float offset, Color colour,
                                                 int interval) {
        // Stays empty until the callback runs, so it also tells the loop below when the
        // measurement is done.
        std::optional<float> ratio;
        auto& runner = makeObject("Runner").addComponent<Component>();
        TaskHandle task = startTask(runner, Vexlo::RenderTextureHelper::getMatchRatio(
                                                std::move(target), offset, colour, interval,
                                                [&ratio](float r) { ratio = r; }));
        int frames = 0;
        // The limit turns a report that never comes into a failed check instead of an endless
        // loop.
        while (!ratio && frames < 100) {
            step();
            ++frames;
        }
        return {frames, ratio};
    }

    static inline testing_support::OffscreenWindow s_window;
};

TEST_F(RenderTextureHelperTest, ReportsTheShareOfTestedPixelsInTheColourOneColumnPerFrame) {
    auto target = halfGreenHalfRed();
    // The frame count is the number of tested columns: 20 columns at interval 4 take 5 frames. The
    // offset cuts that share from every side, so 0.4 of 20 columns leaves 8 to 11.
    struct Case {
        const char* name;
        float offset;
        Color colour;
        int interval;
        int frames;
        float ratio;
    } cases[] = {
        {"the whole texture, every pixel", 0.0f, Color::green(), 1, 20, 0.5f},
        {"every other column and row", 0.0f, Color::red(), 2, 10, 0.5f},
        // Columns 8 to 11 and rows 4 and 5: two green columns, two red.
        {"the middle fifth", 0.4f, Color::red(), 1, 4, 0.5f},
        {"a colour nowhere", 0.0f, Color::blue(), 4, 5, 0.0f},
        {"a zero interval counts as one", 0.0f, Color::green(), 0, 20, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [frames, ratio] = measure(target, c.offset, c.colour, c.interval);
        ASSERT_TRUE(ratio.has_value());
        EXPECT_EQ(frames, c.frames);
        EXPECT_FLOAT_EQ(*ratio, c.ratio);
    }
}

TEST_F(RenderTextureHelperTest, AnEmptyTestAreaReportsNotANumber) {
    auto target = halfGreenHalfRed();
    // An offset of 0.5 cuts 10 of the 20 columns from each side and leaves none. With zero tested
    // pixels the ratio is 0 / 0, so callers must be ready for a NaN.
    const auto [frames, ratio] = measure(target, 0.5f, Color::green(), 1);
    ASSERT_TRUE(ratio.has_value());
    EXPECT_TRUE(std::isnan(*ratio));
    EXPECT_EQ(frames, 0);  // no column to wait for: reported when the task starts
}
