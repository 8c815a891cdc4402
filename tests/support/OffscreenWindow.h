#pragma once
// A hidden window on SDL's off-screen driver, for tests that draw: open it once per suite.
// Link engine::window to use it.

#include <memory>
#include <string>

#include "engine/window/Window.h"

namespace testing_support {

struct OffscreenWindow {
    std::unique_ptr<engine::Window> window;
    /// Why no window could be opened; tests skip with it.
    std::string error;

    void open(int width, int height) {
        engine::WindowStatus status{};
        window = engine::Window::open(
            {.title = "tests", .width = width, .height = height, .hidden = true, .vsync = false}, status, error);
    }
};

}  // namespace testing_support
