#pragma once
// The screen the game draws to: size in pixels, orientation, safe area and dpi. The window (or
// a test) sets these; everything else reads them.

#include "engine/base/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    /// Pixels. The default is a portrait phone of 1080 x 1920.
    static int width();
    static int height();
    static void setSize(int width, int height);
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation orientation);
    /// The part of the screen not covered by notches or rounded corners, in pixels, origin at
    /// the bottom left. Defaults to the whole screen and follows setSize until set explicitly.
    static Rect safeArea();
    static void setSafeArea(const Rect& area);
    static float dpi();
    static void setDpi(float dpi);
    /// Back to the defaults (tests).
    static void reset();
};

}  // namespace engine
