/*
 * Opens the window a run needs and saves its last frame as a picture, reporting failures on
 * stderr; a missing display ends only a picture run.
 */
#include "apps/arena/GameDisplay.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/Renderer.h"

namespace arena {

std::optional<int> openDisplay(const ArenaOptions& options, std::unique_ptr<engine::Window>& window) {
    if (options.headless) return std::nullopt;
    const bool picture = !options.screenshotFile.empty();
    engine::WindowSettings settings;
    if (picture) {
        // Pictures never need a display: SDL's off-screen driver renders with Mesa.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        settings.hidden = true;
        settings.vsync = false;
        settings.width = kScreenshotWidth;
        settings.height = kScreenshotHeight;
    }
    engine::WindowStatus status{};
    std::string error;
    // SDL reads the driver choice from the environment when its video starts, so the variable has
    // to be set before this call.
    window = engine::Window::open(settings, status, error);
    if (window) return std::nullopt;
    // Only a missing display in a windowed run is forgiven; other failures, and any failure for a
    // picture, end with status 1.
    if (status == engine::WindowStatus::NoDisplay && !picture) {
        std::fprintf(stderr, "arena: %s; running headless.\n", error.c_str());
        return std::nullopt;
    }
    std::fprintf(stderr, "arena: %s\n", error.c_str());
    return 1;
}

bool writeScreenshot(const std::string& file) {
    if (!engine::Renderer::current().readFrame()->savePng(file)) {
        std::fprintf(stderr, "arena: cannot write the picture '%s'\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace arena
