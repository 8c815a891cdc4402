#pragma once
// Application-wide state: frame-rate target, quitting flag, pause and focus.

namespace engine {

class Application {
public:
    /// Frames per second the real clock aims for; 0 or less runs as fast as possible.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// Set once quitting has begun; never cleared during the run.
    static bool isQuitting();
    /// Asks the running engine to quit at the end of the current frame.
    static void quit();
    static bool isPaused();
    static bool isFocused();
    /// Counts engine instances in this process (1 for the first); state that must not leak from
    /// one run into the next (tests) is tagged with it.
    static int runId();

private:
    friend class Engine;
    struct State {
        int targetFrameRate = 60;
        bool quitting = false;
        bool quitRequested = false;
        bool paused = false;
        bool focused = true;
        int runId = 0;
    };
    static State& state();
};

}  // namespace engine
