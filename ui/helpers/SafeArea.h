#pragma once
// Fits a panel to the screen's safe area (the part not covered by notches and rounded corners)
// and fits it again whenever the safe area, the screen size or the orientation changes.
//
// Development builds (every build type but Release) can simulate the safe areas of notched
// devices: set `SafeArea::Sim` to a device. Other builds always read the real safe area.

#include <array>
#include <optional>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Vexlo {

class SafeArea : public engine::Component {
public:
    enum class SimDevice : int32_t { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };

    /// The simulated device; None reads the screen's real safe area.
    static inline SimDevice Sim = SimDevice::None;
    /// Normalised safe areas (x, y, width, height): element 0 portrait, element 1 landscape.
    using SimulatedAreas = std::array<engine::Rect, 2>;
    static const SimulatedAreas NSA_iPhoneX;
    static const SimulatedAreas NSA_iPhoneXsMax;
    static const SimulatedAreas NSA_Pixel3XL_LSL;
    static const SimulatedAreas NSA_Pixel3XL_LSR;
    /// True in development builds, where `Sim` takes effect.
    [[nodiscard]] static bool simulationAvailable();

    engine::Ref<engine::RectTransform> Panel;
    /// Pixels; (0, 0, 0, 0) before the first fit.
    engine::Rect LastSafeArea;
    engine::Vector2Int LastScreenSize{0, 0};
    /// Empty before the first fit, like an automatic-rotation value no screen reports.
    std::optional<engine::ScreenOrientation> LastOrientation;
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;

    void awake() override;
    void update() override;

    void Refresh();
    /// The safe area in pixels, simulated when a device is chosen in a development build.
    [[nodiscard]] engine::Rect GetSafeArea() const;
    void ApplySafeArea(const engine::Rect& r);

    ENGINE_REFLECT(SafeArea, "Vexlo.SafeArea", engine::Component, ConformX, ConformY, Logging)
};

}  // namespace Vexlo
