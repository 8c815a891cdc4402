#pragma once
// The two platform entry points of the haptic manager.

#include "haptics/AndroidVibrationEngine.h"

namespace Vexlo {

class HapticAndroidInterface {
public:
    static void nativeHapticFeedeback(int type) {
        AndroidVibrationEngine::feedback(static_cast<HapticFeedbackType>(type));
    }
    [[nodiscard]] static bool nativeHapticIsSupport() { return AndroidVibrationEngine::hasVibrator(); }
};

/// Forwards to the iOS host's haptic functions (a recording stand-in on the desktop).
class HapticIOSInterface {
public:
    static void nativeHapticFeedeback(int type);
    [[nodiscard]] static bool nativeHapticIsSupport();
    static void nativeHapticEnable();
    static void nativeHapticDisable();
};

}  // namespace Vexlo
