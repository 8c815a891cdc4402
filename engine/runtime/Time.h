#pragma once
// Frame time, as the main loop sets it. All values in seconds.

namespace engine {

class Time {
public:
    /// Scaled duration of the current frame (the fixed step inside fixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled time since the engine started, at the beginning of this frame.
    static float time();
    static float unscaledTime();
    /// Real time since start-up: wall-clock time in the game, the sum of frame times under the
    /// manual clock.
    static float realtimeSinceStartup();
    static float timeScale();
    /// Negative values are treated as 0.
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();
    /// Frames begun since start; 1 during the first frame.
    static int frameCount();
    static bool inFixedTimeStep();
    /// Most the game clock (the scaled delta) advances by in one frame; a longer scaled frame is
    /// cut to this. The unscaled delta is not cut.
    static float maximumDeltaTime();
    /// Time and realtimeSinceStartup in double precision, for waits that compare sums of frames.
    static double timeAsDouble();
    static double realtimeAsDouble();

private:
    friend class Engine;
    struct State {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1.0f, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

}  // namespace engine
