/*
 * Turns feedback requests into calls on the Android vibrator service, reached through the Java
 * bridge. A request picks a predefined effect or a waveform; the creator compares the device's API
 * level with what that call needs, then builds an effect object or steps down to a simpler form,
 * and a vibrate overload plays the result. The vibrator handle, effect class and API level sit in
 * one shared state that setUp fills on first use, so callers need no start call.
 */
#include "haptics/AndroidVibrationEngine.h"

#include "engine/base/Log.h"

namespace Vexlo {

namespace {

// What setUp learned from the bridge of this generation. While vibrator is empty, nothing is
// played or cancelled and hasVibrator answers false.
struct EngineState {
    int generation = -1;
    engine::JavaRef vibrator;
    engine::JavaRef vibrationEffectClass;
    int androidAPILevel = 0;
};

EngineState& state() {
    static EngineState s;
    return s;
}

/// The set-up of the class, once per installed bridge.
EngineState& setUp() {
    EngineState& s = state();
    const int generation = engine::AndroidBridge::generation();
    // Dispose leaves the generation alone, so this early return keeps a disposed vibrator empty
    // until another bridge is installed.
    if (s.generation == generation) return s;
    // Starts blank so that no handle of the former bridge is used with the new one.
    s = {};
    s.generation = generation;
    engine::AndroidBridge& bridge = engine::AndroidBridge::current();
    const engine::JavaRef host = bridge.findClass(engine::AndroidBridge::kHostActivityClass);
    const engine::JavaRef activity = bridge.getStaticObjectField(host, "currentActivity");
    s.vibrator = bridge.callObjectMethod(activity, "getSystemService", {std::string("vibrator")});
    // The activity and its host class serve only this lookup; just the vibrator and the effect
    // class are kept between requests.
    bridge.release(activity);
    bridge.release(host);
    const engine::JavaRef version = bridge.findClass("android.os.Build$VERSION");
    s.androidAPILevel = bridge.getStaticIntField(version, "SDK_INT");
    bridge.release(version);
    if (s.androidAPILevel >= 26) s.vibrationEffectClass = bridge.findClass("android.os.VibrationEffect");
    return s;
}

void logDowngrade(const char* prefix, int level) { engine::Log::info(std::string(prefix) + std::to_string(level)); }

constexpr const char* kPredefined29 =
    "[AndroidVibrationEngine::createPredefined] API 29 Not Supported! Current API Level: ";
constexpr const char* kOneShot26 = "[AndroidVibrationEngine::createOneShot] API 26 Not Supported! Current API Level: ";
constexpr const char* kWaveform26 =
    "[AndroidVibrationEngine::createWaveform] API 26 Not Supported! Current API Level: ";
constexpr const char* kWaveform21 =
    "[AndroidVibrationEngine::createWaveform] API 21 Not Supported! Current API Level: ";

// One entry per segment: its length in milliseconds and its strength, 0 being silence. Both lists
// need the same length, since Android rejects a waveform otherwise.
struct Waveform {
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;
};
const Waveform kSuccess{{25, 125, 25}, {50, 0, 50}};
const Waveform kWarning{{25, 200, 25}, {50, 0, 150}};
// Four pulses of 25 ms with 75 ms gaps, 325 ms in all; the last pulse has amplitude 250 against 50
// for the others.
const Waveform kError{{25, 75, 25, 75, 25, 75, 25}, {50, 0, 50, 0, 50, 0, 250}};

}  // namespace

int AndroidVibrationEngine::androidAPILevel() { return setUp().androidAPILevel; }

bool AndroidVibrationEngine::checkAPICondition(int neededAPILevel) { return setUp().androidAPILevel >= neededAPILevel; }

// Calls a static factory of VibrationEffect. Check for level 26 or higher first: below that setUp
// leaves the class empty. The returned reference has to be released, which vibrate does after
// playing it.
engine::JavaRef AndroidVibrationEngine::createVibrationEffect(const std::string& functionName,
                                                              const engine::JavaArguments& args) {
    return engine::AndroidBridge::current().callStaticObjectMethod(setUp().vibrationEffectClass, functionName, args);
}

// The release stands outside the vibrator check, so an effect built after Dispose is given back
// too, though it is not played.
void AndroidVibrationEngine::vibrate(engine::JavaRef vibrationEffect) {
    EngineState& s = setUp();
    engine::AndroidBridge& bridge = engine::AndroidBridge::current();
    if (s.vibrator) bridge.callVoidMethod(s.vibrator, "vibrate", {vibrationEffect});
    bridge.release(vibrationEffect);  // one effect object per request; nothing keeps it
}

void AndroidVibrationEngine::vibrate(int64_t milliseconds) {
    EngineState& s = setUp();
    if (s.vibrator) engine::AndroidBridge::current().callVoidMethod(s.vibrator, "vibrate", {milliseconds});
}

void AndroidVibrationEngine::vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
    EngineState& s = setUp();
    if (s.vibrator) engine::AndroidBridge::current().callVoidMethod(s.vibrator, "vibrate", {pattern, repeat});
}

void AndroidVibrationEngine::feedback(HapticFeedbackType type) {
    switch (type) {
        case HapticFeedbackType::FeedbackLight:
            createPredefined(EffectDoubleClick);
            break;
        case HapticFeedbackType::FeedbackMedium:
            createPredefined(EffectTick);
            break;
        case HapticFeedbackType::FeedbackHeavy:
            createPredefined(EffectHeavyClick);
            break;
        case HapticFeedbackType::FeedbackSuccess:
            // A repeat of -1 plays the waveform once; an index of 0 or more would loop from that
            // segment until cancelled.
            createWaveform(kSuccess.timings, kSuccess.amplitudes, -1);
            break;
        case HapticFeedbackType::FeedbackWarning:
            createWaveform(kWarning.timings, kWarning.amplitudes, -1);
            break;
        case HapticFeedbackType::FeedbackError:
            createWaveform(kError.timings, kError.amplitudes, -1);
            break;
        case HapticFeedbackType::FeedbackSelection:
            createPredefined(EffectClick);
            break;
        default:
            break;  // soft, rigid and unknown types have no Android form
    }
}

// Below level 29 the effect becomes a 20 ms one-shot of matching strength. FeedbackLight on level
// 28 arrives as effect 1 and leaves as createOneShot(20, 50); on level 25 that call steps down
// again, so two lines are logged and a plain 20 ms vibration plays.
void AndroidVibrationEngine::createPredefined(int32_t effectId) {
    if (checkAPICondition(29)) {
        vibrate(createVibrationEffect("createPredefined", {effectId}));
        return;
    }
    logDowngrade(kPredefined29, androidAPILevel());
    createOneShot(DEFAULT_MILLISECONDS, amplitudeMapper(effectId));
}

void AndroidVibrationEngine::createOneShot(int64_t milliseconds, int32_t amplitude) {
    if (checkAPICondition(26)) {
        vibrate(createVibrationEffect("createOneShot", {milliseconds, amplitude}));
        return;
    }
    logDowngrade(kOneShot26, androidAPILevel());
    // The legacy call takes a duration only, so the amplitude is dropped here.
    vibrate(milliseconds);
}

void AndroidVibrationEngine::createWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes,
                                            int32_t repeat) {
    if (checkAPICondition(26)) {
        vibrate(createVibrationEffect("createWaveform", {timings, amplitudes, repeat}));
    } else if (checkAPICondition(21)) {
        logDowngrade(kWaveform26, androidAPILevel());
        // The legacy pattern has no amplitudes: segments are only on or off, and differences in
        // strength are lost.
        vibrate(remapWaveFormToPattern(timings, amplitudes), -1);
    } else {
        logDowngrade(kWaveform21, androidAPILevel());
        vibrate(DEFAULT_MILLISECONDS);
    }
}

void AndroidVibrationEngine::createWaveform(const std::vector<int64_t>& timings, int32_t repeat) {
    if (checkAPICondition(26)) {
        vibrate(createVibrationEffect("createWaveform", {timings, repeat}));
    } else if (checkAPICondition(21)) {
        logDowngrade(kWaveform26, androidAPILevel());
        // Without amplitudes the timings already alternate off and on, starting with off, which is
        // the legacy pattern's own layout, so they pass unchanged.
        vibrate(timings, -1);
    } else {
        logDowngrade(kWaveform21, androidAPILevel());
        vibrate(DEFAULT_MILLISECONDS);
    }
}

void AndroidVibrationEngine::Cancel() {
    EngineState& s = setUp();
    if (s.vibrator) engine::AndroidBridge::current().callVoidMethod(s.vibrator, "cancel", {});
}

// Hands the reference back before clearing it. The API level and effect class stay, so level
// checks still answer.
void AndroidVibrationEngine::Dispose() {
    EngineState& s = setUp();
    if (s.vibrator) engine::AndroidBridge::current().release(s.vibrator);
    s.vibrator = {};
}

bool AndroidVibrationEngine::hasVibrator() {
    EngineState& s = setUp();
    // Vibrator.hasVibrator exists from API 11 on; an older device reports false without being
    // asked.
    if (!checkAPICondition(11) || !s.vibrator) return false;
    return engine::AndroidBridge::current().callBooleanMethod(s.vibrator, "hasVibrator", {});
}

// Keeps the pairing used by feedback: FeedbackMedium sends EffectTick, which gives Medium, 150.
int32_t AndroidVibrationEngine::amplitudeMapper(int32_t effectID) {
    switch (effectID) {
        case EffectClick:
            return Selection;
        case EffectDoubleClick:
            return Light;
        case EffectTick:
            return Medium;
        case EffectHeavyClick:
            return Heavy;
        default:
            return Default;  // 3, 4, DefaultAmplitude and anything else
    }
}

std::vector<int64_t> AndroidVibrationEngine::remapWaveFormToPattern(const std::vector<int64_t>& timings,
                                                                    const std::vector<int32_t>& amplitudes) {
    constexpr int kDelay = static_cast<int>(ConvertingOperation::Delay);
    constexpr int kDuration = static_cast<int>(ConvertingOperation::Duration);
    std::vector<int64_t> pattern;
    int64_t off = 0, on = 0;
    int flags = static_cast<int>(ConvertingOperation::None);
    // Entries beyond the shorter list are ignored.
    const size_t count = std::min(timings.size(), amplitudes.size());
    const auto emit = [&] {
        pattern.push_back(off);
        pattern.push_back(on);
        off = on = 0;
        flags = 0;
    };
    for (size_t i = 0; i < count; ++i) {
        if (amplitudes[i] < 1) {
            off += timings[i];
            if (flags & kDuration)
                emit();
            else
                flags = kDelay;
        } else {
            on += timings[i];
            flags |= kDuration;
            // An on segment after a delay closes the pair at once, so a directly following on
            // segment starts a new pair with an off time of 0. Timings {100, 50, 60} with
            // amplitudes {0, 200, 200} give {100, 50, 0, 60}.
            if (flags == (kDelay | kDuration)) emit();
        }
    }
    // Writes out a last on segment that had no delay before it, like the 60 above. Trailing
    // silence is dropped, and an empty or wholly silent waveform gives an empty pattern.
    if (on >= 1 && flags == kDuration) emit();
    return pattern;
}

}  // namespace Vexlo
