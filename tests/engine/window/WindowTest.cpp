/*
 * Opens windows on SDL's off-screen driver: a visible one must be refused with a status and a
 * message, while a hidden one must open and pass its size on to the global screen state.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Screen.h"
#include "engine/window/Window.h"

using namespace engine;

// CTest runs these on SDL's off-screen driver, which is what SDL also falls back to when no
// display answers.
TEST(WindowTest, AVisibleWindowWithoutADisplayIsRefusedSoTheGameCanRunHeadless) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowStatus status = WindowStatus::Opened;
    std::string error;
    auto window = Window::open({.width = 90, .height = 195}, status, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(status, WindowStatus::NoDisplay);
    EXPECT_EQ(error, "no display available");
}

TEST(WindowTest, AHiddenWindowOpensAndTheScreenFollowsItsSize) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Screen::reset();
    // Starts as a failure value, so the check below proves that open() set it.
    WindowStatus status = WindowStatus::NoContext;
    std::string error;
    auto window = Window::open({.width = 90, .height = 195, .hidden = true}, status, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context in this environment: " << error;
    EXPECT_EQ(status, WindowStatus::Opened);
    EXPECT_EQ(window->drawableWidth(), 90);
    EXPECT_EQ(Screen::width(), 90);
    EXPECT_EQ(Screen::height(), 195);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // The screen size is shared state; resetting it keeps 90 by 195 out of later tests.
    Screen::reset();
}
