/*
 * Opens an SDL window with an OpenGL context and ties it to the engine's frame. After attach, the
 * Input phase drains SDL's event queue: quit, size, focus and pause events are acted on here, and
 * the rest goes to the input source. The Render phase then draws the world and swaps buffers,
 * unless drawing is off. The drawable size is the shared state: updateSize refreshes it together
 * with the input source and Screen, and rendering reads it.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/QualitySettings.h"

namespace engine {

namespace {

// A phone held upright: 9 wide for 19.5 tall.
constexpr float kPortraitAspect = 9.0f / 19.5f;

// SDL counts its users, so several windows (tests) can open and close in one process.
void quitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER); }

}  // namespace

// Works in stages: video subsystem, size, context attributes, window, context. A failure sets
// status and error before returning null.
std::unique_ptr<Window> Window::open(const WindowSettings& settings, WindowStatus& status, std::string& error) {
    const DriverAllocations driverSetUp;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        status = WindowStatus::NoDisplay;
        error = std::string("no display available (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to its off-screen driver when no display answers: a window there would be
    // seen by nobody, so a visible one counts as having no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A hidden window may run on these drivers, since its frames are not meant to be seen.
    if (!settings.hidden && (driver == "offscreen" || driver == "dummy")) {
        // No Window object exists yet to undo the initialisation, so it is done by hand.
        quitVideo();
        status = WindowStatus::NoDisplay;
        error = "no display available";
        return nullptr;
    }
    // Controllers are optional; the window works without them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    int width = settings.width, height = settings.height;
    // One missing dimension replaces both, so the shape stays consistent.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 1080, 1920};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1080, 1920};
        // Nine tenths of the usable height leaves room for the window's frame. A usable height of
        // 1920 gives 1728, and the width becomes 1728 * 9 / 19.5, rounded to 798. The floor of 480
        // applies on very small displays.
        height = std::max(480, static_cast<int>(static_cast<float>(usable.h) * 0.9f));
        width = static_cast<int>(std::lround(static_cast<float>(height) * kPortraitAspect));
    }

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // From here on every early return destroys this object, and its destructor releases whatever
    // was made so far and shuts the subsystems down.
    auto window = std::unique_ptr<Window>(new Window());
    window->_hidden = settings.hidden;
    window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
    if (!window->_window) {
        status = WindowStatus::NoContext;
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    // The version query needs a current context, which creating one provides; the null test
    // therefore comes first. Epoxy reports 3.3 as 33.
    if (!window->_context || epoxy_gl_version() < 33) {
        status = WindowStatus::NoContext;
        error = std::string("cannot make an OpenGL 3.3 context: ") +
                (window->_context ? "the driver offers only an older version" : SDL_GetError());
        return nullptr;
    }
    window->_vsyncAllowed = settings.vsync;
    // The swap interval belongs to the current context, so it can only be set after the context is
    // made.
    window->applySwapInterval();
    window->updateSize();
    status = WindowStatus::Opened;
    return window;
}

// Goes in reverse order of creation: context, window, then SDL's subsystems. The null checks cover
// a window whose opening stopped halfway.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    quitVideo();
}

// The window size is in the desktop's units and the drawable size in pixels. Input needs both to
// convert positions; Screen and the renderer work in pixels alone.
void Window::updateSize() {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _input->setDrawableSize(_drawableWidth, _drawableHeight, windowWidth, windowHeight);
    Screen::setSize(_drawableWidth, _drawableHeight);
    // A square drawable counts as portrait.
    Screen::setOrientation(_drawableWidth > _drawableHeight ? ScreenOrientation::LandscapeLeft
                                                            : ScreenOrientation::Portrait);
    float dpi = 0.0f;
    // SDL returns a negative index on failure; the first display then stands in.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    // The display's dpi is scaled by the pixels per window unit: 110 dpi with 2000 pixels across a
    // 1000-unit window gives 220. If the display reports nothing usable, Screen keeps its previous
    // dpi.
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Screen::setDpi(dpi * static_cast<float>(_drawableWidth) / static_cast<float>(std::max(1, windowWidth)));
}

// Both systems capture this window by pointer and stay registered with the engine. Without
// takeInput the events are still pumped, so closing, resizing and focus keep working during a
// replay.
void Window::attach(Engine& engine, bool takeInput) {
    _engine = &engine;
    if (takeInput) Input::setSource(_input);
    updateSize();
    // Events first, so the input poll of the same frame sees them.
    engine.addSystem(FramePhase::Input, [this] { pumpEvents(); }, Input::kPollOrder - 10);
    // The flag is read every frame, so setDrawing also takes effect after attaching.
    engine.addSystem(FramePhase::Render, [this] {
        if (_drawing) renderAndPresent();
    });
}

void Window::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            _closeRequested = true;
            Application::quit();
            continue;
        }
        // SDL has one event queue for the whole process, so the window id is compared to leave
        // other windows' size, focus and close events out.
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(_window)) {
            switch (event.window.event) {
                // Sent for size changes made by the user and by the program alike.
                case SDL_WINDOWEVENT_SIZE_CHANGED: updateSize(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (_engine) _engine->notifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (_engine) _engine->notifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (_engine) _engine->notifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (_engine) _engine->notifyPause(false);
                    break;
                // SDL adds a quit event only when the last window closes, so with several windows
                // open this one has to ask for the quit itself.
                case SDL_WINDOWEVENT_CLOSE:
                    _closeRequested = true;
                    Application::quit();
                    break;
                default: break;
            }
            continue;
        }
        _input->handle(event);
    }
}

void Window::applySwapInterval() {
    // The driver waits for one refresh at most; a count of 2 or more still waits for one.
    const int interval = _vsyncAllowed && QualitySettings::vSyncCount() > 0 ? 1 : 0;
    // Called for every frame shown, so the driver is only bothered when the setting has changed.
    // The initial -1 matches neither result, which lets the first call through.
    if (interval == _swapInterval) return;
    SDL_GL_SetSwapInterval(interval);
    _swapInterval = interval;
}

// The frame is rendered first, then presented to the window's back buffer, and the swap makes it
// visible.
void Window::renderAndPresent() {
    Renderer& renderer = Renderer::current();
    renderer.render(_drawableWidth, _drawableHeight);
    if (_hidden) return;  // nobody sees it; pictures read the frame itself
    renderer.present(_drawableWidth, _drawableHeight);
    // Placed before the swap so that a changed vsync setting already counts for this frame.
    applySwapInterval();
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine
