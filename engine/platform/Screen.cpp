/*
 * Keeps the screen's values in one state shared by the whole process. Setters store what they are
 * given without checks, and each leaves the other values alone: a new size does not turn the
 * orientation.
 */
#include "engine/platform/Screen.h"

#include <optional>

namespace engine {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    std::optional<Rect> safeArea;
    float dpi = 420.0f;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
void Screen::setSize(int width, int height) {
    state().width = width;
    state().height = height;
}
ScreenOrientation Screen::orientation() { return state().orientation; }
void Screen::setOrientation(ScreenOrientation orientation) { state().orientation = orientation; }
Rect Screen::safeArea() {
    // The fallback is computed at each read: after setSize(800, 600) it is 800 by 600 from the
    // origin. An area once set ignores later sizes until reset.
    return state().safeArea.value_or(Rect{0, 0, static_cast<float>(state().width), static_cast<float>(state().height)});
}
void Screen::setSafeArea(const Rect& area) { state().safeArea = area; }
float Screen::dpi() { return state().dpi; }
void Screen::setDpi(float dpi) { state().dpi = dpi; }
void Screen::reset() { state() = ScreenState{}; }

}  // namespace engine
