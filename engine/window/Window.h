#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, the engine's screen size,
// dpi, input, pause, focus and quit following its events, and the renderer drawing into it each
// frame. The same window, hidden and on SDL's off-screen driver, renders pictures without a
// display.

#include <memory>
#include <string>

#include "engine/window/SdlInputSource.h"

struct SDL_Window;

namespace engine {

class Engine;

struct WindowSettings {
    std::string title = "Arena";
    /// Pixels; 0 picks a portrait phone shape (9 : 19.5) that fits the desktop.
    int width = 0;
    int height = 0;
    /// Never shown (off-screen pictures, tests).
    bool hidden = false;
    /// Allows waiting for the display's refresh before showing a frame, as the application's
    /// QualitySettings::vSyncCount asks; false never waits (off-screen pictures).
    bool vsync = true;
};

enum class WindowStatus {
    Opened,
    /// No display to open a window on (the game then runs headless).
    NoDisplay,
    /// A display, but no OpenGL 3.3 context.
    NoContext,
};

class Window {
public:
    /// Opens the window and makes its context current. On failure returns null, with `status`
    /// saying why and `error` one line for the user.
    static std::unique_ptr<Window> open(const WindowSettings& settings, WindowStatus& status, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Joins the engine's frame: events are read before the input poll (and feed it when
    /// `takeInput`; a replay keeps its own source), and the Render phase draws the world and
    /// shows it. The window must outlive the engine.
    void attach(Engine& engine, bool takeInput = true);
    /// True once the user closed the window (the application has been asked to quit).
    [[nodiscard]] bool closeRequested() const { return _closeRequested; }
    /// Off: the Render phase skips drawing (a picture run draws only its last frame).
    void setDrawing(bool drawing) { _drawing = drawing; }
    /// Reads the pending events (the attached engine does this every frame).
    void pumpEvents();
    /// Draws the current world into the window and shows it.
    void renderAndPresent();

    [[nodiscard]] int drawableWidth() const { return _drawableWidth; }
    [[nodiscard]] int drawableHeight() const { return _drawableHeight; }
    [[nodiscard]] const std::shared_ptr<SdlInputSource>& input() const { return _input; }

private:
    Window() = default;
    void updateSize();
    /// Gives the driver the swap interval the settings ask for, when it changed.
    void applySwapInterval();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    Engine* _engine = nullptr;
    bool _hidden = false;
    bool _vsyncAllowed = true;
    /// The swap interval last given to the driver; -1 before the first frame.
    int _swapInterval = -1;
    bool _closeRequested = false;
    bool _drawing = true;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    std::shared_ptr<SdlInputSource> _input = std::make_shared<SdlInputSource>();
};

}  // namespace engine
