/*
 * Answers time queries from one static State, which Engine can reach as a friend. While
 * inFixedStep is set, deltaTime, time and timeAsDouble give the fixed-step values, so the same
 * component code works in update and fixedUpdate.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) { state().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// The floor keeps the step positive; a step of 0 could never use up accumulated time.
void Time::setFixedDeltaTime(float seconds) { state().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
int Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
// Near 100000 seconds a float moves in steps of about 0.008, too coarse for short waits.
double Time::timeAsDouble() { return state().inFixedStep ? state().fixedTime : state().time; }
double Time::realtimeAsDouble() { return state().realtime; }

}  // namespace engine
