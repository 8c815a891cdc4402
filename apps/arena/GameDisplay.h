#pragma once
// Where the game shows itself: a window on the desktop, a hidden off-screen one for pictures,
// or nothing (headless).

#include <memory>
#include <optional>
#include <string>

#include "apps/arena/ArenaOptions.h"
#include "engine/window/Window.h"

namespace arena {

/// Frame size of pictures: a 9 : 19.5 phone at a size that keeps labels readable.
inline constexpr int kScreenshotWidth = 540;
inline constexpr int kScreenshotHeight = 1170;

/// Opens the window the options ask for into `window` (none for --headless). Without a display
/// a windowed run says so in one line on stderr and goes on headless (`window` stays null). The
/// result is the exit status when the run must stop: a display without an OpenGL context, or
/// a picture that cannot be rendered.
std::optional<int> openDisplay(const ArenaOptions& options, std::unique_ptr<engine::Window>& window);

/// Writes the renderer's last frame to `file`; false (with the reason on stderr) when it cannot.
bool writeScreenshot(const std::string& file);

}  // namespace arena
