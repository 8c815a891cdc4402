/*
 * Fits a panel to the usable part of the screen by setting its anchors. Each frame Refresh()
 * obtains the area, real or simulated, and compares it with the last one applied along with screen
 * size and orientation. Only a difference leads to ApplySafeArea(), which converts pixels to
 * fractions of the screen.
 */
#include "ui/helpers/SafeArea.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

// Each table holds fractions of the screen, portrait first and landscape second; GetSafeArea()
// relies on that order.
const SafeArea::SimulatedAreas SafeArea::NSA_iPhoneX{engine::Rect{0.0f, 0.04187192f, 1.0f, 0.9039409f},
                                                     engine::Rect{0.05418719f, 0.056f, 0.8916256f, 0.944f}};
const SafeArea::SimulatedAreas SafeArea::NSA_iPhoneXsMax{
    engine::Rect{0.0f, 0.03794643f, 1.0f, 0.9129464f}, engine::Rect{0.04910714f, 0.05072464f, 0.9017857f, 0.9492754f}};
const SafeArea::SimulatedAreas SafeArea::NSA_Pixel3XL_LSL{engine::Rect{0.0f, 0.0f, 1.0f, 0.9422297f},
                                                          engine::Rect{0.0f, 0.0f, 0.9422297f, 1.0f}};
const SafeArea::SimulatedAreas SafeArea::NSA_Pixel3XL_LSR{engine::Rect{0.0f, 0.0f, 1.0f, 0.9422297f},
                                                          engine::Rect{0.05777027f, 0.0f, 0.9422297f, 1.0f}};

// Decided at compile time: without the development define, the Sim setting has no effect.
bool SafeArea::simulationAvailable() {
#if defined(VEXLO_DEVELOPMENT_BUILD)
    return true;
#else
    return false;
#endif
}

void SafeArea::awake() {
    Panel = dynamic_cast<engine::RectTransform*>(&transform());
    if (!Panel) {
        engine::Log::error("Cannot apply safe area - no RectTransform found on " + name());
        // The whole object is destroyed, not only this component.
        engine::Object::destroy(&sceneObject());
        return;
    }
    Refresh();
}

void SafeArea::update() { Refresh(); }

void SafeArea::Refresh() {
    if (!Panel) return;
    const engine::Rect r = GetSafeArea();
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const engine::ScreenOrientation orientation = engine::Screen::orientation();
    // ConformX and ConformY are not compared, so changing them alone has no effect until one of
    // these values changes. A new Sim choice shows up through the area.
    if (r != LastSafeArea || width != LastScreenSize.x || height != LastScreenSize.y ||
        LastOrientation != orientation) {
        LastScreenSize = {width, height};
        LastOrientation = orientation;
        ApplySafeArea(r);
    }
}

engine::Rect SafeArea::GetSafeArea() const {
    engine::Rect area = engine::Screen::safeArea();
    if (!simulationAvailable() || Sim == SimDevice::None) return area;
    const SimulatedAreas* device = nullptr;
    switch (Sim) {
        case SimDevice::None:
            return area;
        case SimDevice::iPhoneX:
            device = &NSA_iPhoneX;
            break;
        case SimDevice::iPhoneXsMax:
            device = &NSA_iPhoneXsMax;
            break;
        case SimDevice::Pixel3XL_LSL:
            device = &NSA_Pixel3XL_LSL;
            break;
        case SimDevice::Pixel3XL_LSR:
            device = &NSA_Pixel3XL_LSR;
            break;
    }
    if (!device) return area;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // A square screen counts as landscape. On a 1000 x 2000 screen the iPhoneX portrait entry
    // gives y of about 84 and a height of about 1808 pixels.
    const engine::Rect& n = height > width ? (*device)[0] : (*device)[1];
    return {n.x * width, n.y * height, n.width * width, n.height * height};
}

namespace {
// Stream output gives short numbers, such as 84 where std::to_string would print 84.000000.
std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
}  // namespace

void SafeArea::ApplySafeArea(const engine::Rect& r) {
    LastSafeArea = r;
    const float screenWidth = static_cast<float>(engine::Screen::width());
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Avoids dividing by zero. The empty size has been recorded by Refresh(), so a real size later
    // counts as a change and is applied.
    if (screenWidth <= 0.0f || screenHeight <= 0.0f || !Panel) return;
    engine::Rect area = r;
    // An axis that does not conform spans the full screen.
    if (!ConformX) {
        area.x = 0.0f;
        area.width = screenWidth;
    }
    if (!ConformY) {
        area.y = 0.0f;
        area.height = screenHeight;
    }
    // On a 2000-pixel-high screen, y = 100 and height 1800 give anchors 0.05 and 0.95. Only the
    // anchors are set here.
    Panel->setAnchors({area.x / screenWidth, area.y / screenHeight},
                      {(area.x + area.width) / screenWidth, (area.y + area.height) / screenHeight});
    if (Logging)
        engine::Log::info("New safe area applied to " + name() + ": x=" + number(area.x) + ", y=" + number(area.y) +
                          ", w=" + number(area.width) + ", h=" + number(area.height) +
                          " on full extents w=" + number(screenWidth) + ", h=" + number(screenHeight));
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::SafeArea)
