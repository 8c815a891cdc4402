#pragma once
// A desktop stand-in for the iOS host's haptic functions: it records the calls (the latest
// kCallLogCapacity) and answers the support query with a settable value (false, as on a device
// without a haptic engine).

#include <cstddef>
#include <vector>

namespace engine {

class IOSHapticHost {
public:
    /// Calls kept at most: a desktop run on this host would record each vibration of the run.
    static constexpr size_t kCallLogCapacity = 4096;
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
    /// The calls since reset, oldest first; past kCallLogCapacity the older half is dropped.
    [[nodiscard]] static const std::vector<Record>& calls();
    /// Forgets the calls and answers false again (tests).
    static void reset();
};

}  // namespace engine
