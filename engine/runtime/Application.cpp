/*
 * Holds one process-wide state behind static accessors, which the engine resets for each run.
 */
#include "engine/runtime/Application.h"

namespace engine {

Application::State& Application::state() {
    static State s;
    return s;
}

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
bool Application::isQuitting() { return state().quitting; }
// Only raises a request: Engine::run tests it after the frame and then starts the actual quitting.
void Application::quit() { state().quitRequested = true; }
bool Application::isPaused() { return state().paused; }
bool Application::isFocused() { return state().focused; }
int Application::runId() { return state().runId; }

}  // namespace engine
