#pragma once
// Feedback types turned into Android vibrator calls through the bridge, choosing per request the
// richest call the device's API level allows: predefined effects (29+), one-shots and waveforms
// with amplitudes (26+), on/off patterns (21+), else a plain 20 ms vibration. Each downgrade
// writes one information line naming the missing and the current level.
//
// Set up once per bridge, on first use: a newly installed bridge (another simulated device in a
// test) is set up again on its first use.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"
#include "haptics/HapticFeedbackType.h"

namespace Vexlo {

class AndroidVibrationEngine {
public:
    enum class ConvertingOperation { None = 0, Delay = 1, Duration = 2 };
    enum VibrationEffectID : int32_t {
        DefaultAmplitude = -1,
        EffectClick = 0,
        EffectDoubleClick = 1,
        EffectTick = 2,
        EffectHeavyClick = 5,
    };
    enum AmplitudeValues : int32_t { Default = 30, Selection = 15, Light = 50, Medium = 150, Heavy = 250 };

    static constexpr int64_t DEFAULT_MILLISECONDS = 20;
    static constexpr bool isAndroid = true;

    static void feedback(HapticFeedbackType type);
    static void createPredefined(int32_t effectId);
    static void createOneShot(int64_t milliseconds, int32_t amplitude);
    static void createWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes,
                               int32_t repeat);
    static void createWaveform(const std::vector<int64_t>& timings, int32_t repeat);
    /// The legacy vibrator calls.
    static void vibrate(int64_t milliseconds);
    static void vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
    static void Cancel();
    /// Releases the vibrator; later requests do nothing.
    static void Dispose();
    [[nodiscard]] static bool hasVibrator();
    [[nodiscard]] static int androidAPILevel();

    /// Off/on pairs from a waveform (public for its tests).
    [[nodiscard]] static std::vector<int64_t> remapWaveFormToPattern(const std::vector<int64_t>& timings,
                                                                     const std::vector<int32_t>& amplitudes);
    [[nodiscard]] static int32_t amplitudeMapper(int32_t effectID);

private:
    static bool checkAPICondition(int neededAPILevel);
    static engine::JavaRef createVibrationEffect(const std::string& functionName, const engine::JavaArguments& args);
    static void vibrate(engine::JavaRef vibrationEffect);
};

}  // namespace Vexlo
