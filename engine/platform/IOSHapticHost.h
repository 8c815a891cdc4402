#pragma once
// A desktop stand-in for the iOS host's haptic functions: it records each call and answers the
// support query with a settable value (false, as on a device without a haptic engine).

#include <vector>

namespace engine {

class IOSHapticHost {
public:
    enum class Call { Feedback, IsSupport, Enable, Disable };
    struct Record {
        Call call;
        /// The feedback type's integer value; 0 for the other calls.
        int type;
    };

    static void _nativeHapticFeedback(int type);
    static bool _nativeHapticIsSupport();
    static void _nativeHapticEnable();
    static void _nativeHapticDisable();

    static void setSupported(bool supported);
    [[nodiscard]] static const std::vector<Record>& calls();
    /// Forgets the calls and answers false again (tests).
    static void reset();
};

}  // namespace engine
