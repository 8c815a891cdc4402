#pragma once
// The framework's one entry point for vibration: single feedbacks behind an on/off switch, and
// three kinds of timed sequences run as tasks on this component (repeats, custom patterns, an
// open-ended repetition). On the desktop every feedback also rumbles the connected gamepads.

#include <stdexcept>
#include <vector>

#include "core/SingletonDontDestroy.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Task.h"
#include "haptics/HapticDebugger.h"
#include "haptics/HapticFeedbackType.h"

namespace Vexlo {

class HapticManager : public SingletonDontDestroy<HapticManager> {
public:
    enum class Platform { Android, IOS };

    static inline const char* const kMismatchedPatternError =
        "[HapticManageR::createCustom] type and interval list length is not equal!";

    // Static entry points; each does nothing without an instance.
    static void Feedback(HapticFeedbackType type);
    static void Repeat(HapticFeedbackType type, float count, float interval);
    static void CreateCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals);
    static void StartHaptic(HapticFeedbackType type, float interval);
    static void StopHaptic();

    void feedback(HapticFeedbackType type);
    /// `count` feedbacks (a fraction rounds up), `interval` seconds apart; replaces a running repeat.
    void repeat(HapticFeedbackType type, float count, float interval);
    /// Each type after its own delay; std::invalid_argument with the exact message when the two
    /// lists differ in length (a running pattern is left alone).
    void createCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals);
    /// `type` every `interval` seconds until stopHaptic; replaces a running repetition.
    void startHaptic(HapticFeedbackType type, float interval);
    void stopHaptic();
    [[nodiscard]] bool isSupport() const;
    void enable() {}
    void disable() {}

    [[nodiscard]] bool isActive() const { return _isActive; }
    void setIsActive(bool active) { _isActive = active; }
    [[nodiscard]] const engine::TaskHandle& conditionalRepetableTask() const { return _conditionalRepetableTask; }
    void setDebugger(HapticDebugger* debugger) { _debugger = debugger; }

    /// Where feedback goes (Android by default: the desktop simulates an Android phone).
    void setPlatform(Platform platform) { _platform = platform; }
    /// Gamepad rumble beside the platform's vibration; on by default.
    void setGamepadRumble(bool on) { _gamepadRumble = on; }

    /// Rumble strength of the low and high motors and its length for a feedback type.
    struct Rumble {
        float low;
        float high;
        uint32_t milliseconds;
    };
    [[nodiscard]] static Rumble rumbleFor(HapticFeedbackType type);

private:
    engine::Task repeatTask(HapticFeedbackType type, float count, float interval);
    engine::Task customTask(std::vector<HapticFeedbackType> types, std::vector<float> intervals);
    engine::Task repetitionTask(HapticFeedbackType type, float interval);

    bool _isActive = true;
    engine::Ref<HapticDebugger> _debugger;
    engine::TaskHandle _repeatTask;
    engine::TaskHandle _customTask;
    engine::TaskHandle _conditionalRepetableTask;
    Platform _platform = Platform::Android;
    bool _gamepadRumble = true;
};

}  // namespace Vexlo
