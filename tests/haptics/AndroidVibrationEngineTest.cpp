// The Android vibration engine's choice of call for every API level, its log lines, its pattern
// conversion and its amplitude table.

#include <gtest/gtest.h>

#include "haptics/AndroidVibrationEngine.h"
#include "tests/haptics/HapticTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vexlo::AndroidVibrationEngine;
using Vexlo::HapticFeedbackType;
using Strings = std::vector<std::string>;

// The engine is driven through static functions, so each test installs its own recording device
// and compares the bridge calls, and in places the log messages, as exact text.
class AndroidVibrationEngineTest : public testing_support::EngineFixture {
protected:
    // The bridge is global and would outlive the test, so it is uninstalled here, before the base
    // fixture takes down the rest.
    void TearDown() override {
        engine::AndroidBridge::install(nullptr);
        EngineFixture::TearDown();
    }
    // Returns the message of every log line in order, whatever its level, so an unexpected line of
    // any kind fails a comparison. The cast is there because this helper is const while the
    // fixture's log is reached through a non-const object.
    Strings infoLines() const {
        Strings out;
        for (const auto& line : const_cast<AndroidVibrationEngineTest*>(this)->log().lines())
            out.push_back(line.message);
        return out;
    }
};

// One row: a device level, the feedback asked of it, and the method calls and log messages
// expected after set-up, both complete and in order.
struct LevelCase {
    const char* name;
    int apiLevel;
    HapticFeedbackType type;
    Strings calls;
    Strings logs;
};

// These prefixes stop just before the number, so that each row can append its own level. They must
// match the engine's messages to the character.
const std::string k29 = "[AndroidVibrationEngine::createPredefined] API 29 Not Supported! Current API Level: ";
const std::string k26OneShot = "[AndroidVibrationEngine::createOneShot] API 26 Not Supported! Current API Level: ";
const std::string k26Wave = "[AndroidVibrationEngine::createWaveform] API 26 Not Supported! Current API Level: ";
const std::string k21Wave = "[AndroidVibrationEngine::createWaveform] API 21 Not Supported! Current API Level: ";
const std::string kEffect = "android.os.VibrationEffect";

// Single pulses step down from a predefined effect to a one-shot to a plain vibrate, and waveforms
// from an effect to a legacy pattern to one 20 ms pulse.
TEST_F(AndroidVibrationEngineTest, EveryApiLevelGetsTheRichestCallItSupports) {
    // Each level check that fails on the way down logs one line. Heavy at 28 misses only the
    // predefined effect and logs once, while at 23 it misses the one-shot too and logs twice.
    // Error at 19 logs only the API 21 line, not the API 26 one. Soft and rigid expect no call and
    // no log even at 19, so they must end before any level check.
    const std::vector<LevelCase> cases = {
        {"30 light",
         30,
         HapticFeedbackType::FeedbackLight,
         {kEffect + ".createPredefined(1)", "vibrator.vibrate(object)"},
         {}},
        {"29 selection",
         29,
         HapticFeedbackType::FeedbackSelection,
         {kEffect + ".createPredefined(0)", "vibrator.vibrate(object)"},
         {}},
        {"28 heavy",
         28,
         HapticFeedbackType::FeedbackHeavy,
         {kEffect + ".createOneShot(20L, 250)", "vibrator.vibrate(object)"},
         {k29 + "28"}},
        {"26 medium",
         26,
         HapticFeedbackType::FeedbackMedium,
         {kEffect + ".createOneShot(20L, 150)", "vibrator.vibrate(object)"},
         {k29 + "26"}},
        {"23 heavy", 23, HapticFeedbackType::FeedbackHeavy, {"vibrator.vibrate(20L)"}, {k29 + "23", k26OneShot + "23"}},
        {"30 success",
         30,
         HapticFeedbackType::FeedbackSuccess,
         {kEffect + ".createWaveform(long[25,125,25], int[50,0,50], -1)", "vibrator.vibrate(object)"},
         {}},
        {"26 warning",
         26,
         HapticFeedbackType::FeedbackWarning,
         {kEffect + ".createWaveform(long[25,200,25], int[50,0,150], -1)", "vibrator.vibrate(object)"},
         {}},
        {"23 success",
         23,
         HapticFeedbackType::FeedbackSuccess,
         {"vibrator.vibrate(long[125,25,0,25], -1)"},
         {k26Wave + "23"}},
        {"21 error",
         21,
         HapticFeedbackType::FeedbackError,
         {"vibrator.vibrate(long[75,25,75,25,75,25,0,25], -1)"},
         {k26Wave + "21"}},
        {"19 error", 19, HapticFeedbackType::FeedbackError, {"vibrator.vibrate(20L)"}, {k21Wave + "19"}},
        {"30 soft", 30, HapticFeedbackType::FeedbackSoft, {}, {}},
        {"19 rigid", 19, HapticFeedbackType::FeedbackRigid, {}, {}},
    };
    for (const LevelCase& c : cases) {
        auto device = haptics_testing::installDevice(c.apiLevel);
        (void)AndroidVibrationEngine::androidAPILevel();  // set-up calls out of the way
        // The level has to be read before this clear, otherwise the first feedback would do the
        // set-up and add its calls to the list.
        device->clearCalls();
        log().clear();
        AndroidVibrationEngine::feedback(c.type);
        EXPECT_EQ(haptics_testing::methodCalls(*device), c.calls) << c.name;
        EXPECT_EQ(infoLines(), c.logs) << c.name;
        // The raw record is checked as well, since it also holds class lookups and field reads.
        if (c.calls.empty()) {
            EXPECT_TRUE(device->calls().empty()) << c.name << ": no bridge call at all";
        }
    }
}

// Feedback is sent twice because a single call could not show that the level and the effect class
// are kept for reuse.
TEST_F(AndroidVibrationEngineTest, SetUpAsksTheActivityForTheVibratorAndReadsTheLevelOnce) {
    auto device = haptics_testing::installDevice(26);
    AndroidVibrationEngine::feedback(HapticFeedbackType::FeedbackLight);
    AndroidVibrationEngine::feedback(HapticFeedbackType::FeedbackLight);
    const auto& calls = device->calls();
    // Stops the test before the indexing below can run past the end of a short record.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0].target, engine::AndroidBridge::kHostActivityClass);
    EXPECT_EQ(calls[1].member, "currentActivity");
    EXPECT_EQ(calls[2].member, "getSystemService");
    EXPECT_EQ(std::get<std::string>(calls[2].args.at(0)), "vibrator");
    size_t levelReads = 0, effectClassFinds = 0;
    // Each comparison adds 0 or 1, so the sums count the matching calls over both feedbacks.
    for (const auto& call : calls) {
        levelReads += call.member == "SDK_INT";
        effectClassFinds += call.kind == engine::BridgeCall::Kind::FindClass && call.target == kEffect;
    }
    EXPECT_EQ(levelReads, 1u);
    EXPECT_EQ(effectClassFinds, 1u);
    // Effects are released after use; only the vibrator and the effect class stay held.
    EXPECT_EQ(device->liveReferenceCount(), 2u);

    // VibrationEffect exists from API 26, so at 25 even the lookup of the class must not happen.
    // The record is not cleared here because the set-up calls are what is examined.
    auto old = haptics_testing::installDevice(25);
    (void)AndroidVibrationEngine::androidAPILevel();
    for (const auto& call : old->calls())
        EXPECT_FALSE(call.kind == engine::BridgeCall::Kind::FindClass && call.target == kEffect) << "below 26";
}

// The repeat index 2 reaches the API 26 effect, while the pattern call at 22 is expected with -1,
// which plays it once. At 20 the timings are dropped for one 20 ms pulse, not their sum of 60.
TEST_F(AndroidVibrationEngineTest, TheTimingsOnlyWaveformAndTheLegacyCalls) {
    for (const auto& [level, expected] : std::vector<std::pair<int, Strings>>{
             {26, {kEffect + ".createWaveform(long[10,20,30], 2)", "vibrator.vibrate(object)"}},
             {22, {"vibrator.vibrate(long[10,20,30], -1)"}},
             {20, {"vibrator.vibrate(20L)"}}}) {
        auto device = haptics_testing::installDevice(level);
        (void)AndroidVibrationEngine::androidAPILevel();
        device->clearCalls();
        AndroidVibrationEngine::createWaveform({10, 20, 30}, 2);
        EXPECT_EQ(haptics_testing::methodCalls(*device), expected) << level;
    }
    // Nothing is cleared before this comparison, so it relies on methodCalls leaving the set-up
    // calls out.
    auto device = haptics_testing::installDevice(30);
    AndroidVibrationEngine::Cancel();
    EXPECT_EQ(haptics_testing::methodCalls(*device), Strings{"vibrator.cancel()"});
}

TEST_F(AndroidVibrationEngineTest, HasVibratorAsksTheDeviceFromLevelElevenOnly) {
    auto device = haptics_testing::installDevice(30);
    EXPECT_TRUE(AndroidVibrationEngine::hasVibrator());
    // The answer changes on the same device, so it must be asked for each time and not remembered.
    device->setHasVibrator(false);
    EXPECT_FALSE(AndroidVibrationEngine::hasVibrator());
    auto ancient = haptics_testing::installDevice(10);
    (void)AndroidVibrationEngine::androidAPILevel();
    // With the level already read, an empty record shows that level 10 gets its false without
    // asking the device.
    ancient->clearCalls();
    EXPECT_FALSE(AndroidVibrationEngine::hasVibrator());
    EXPECT_TRUE(ancient->calls().empty());
}

TEST_F(AndroidVibrationEngineTest, AfterDisposeNothingReachesTheVibrator) {
    auto device = haptics_testing::installDevice(30);
    AndroidVibrationEngine::Dispose();
    // Removes whatever set-up and disposal recorded, so that only the two requests below are
    // judged.
    device->clearCalls();
    AndroidVibrationEngine::feedback(HapticFeedbackType::FeedbackHeavy);
    AndroidVibrationEngine::vibrate(100);
    // Only calls on the vibrator itself are ruled out; other bridge calls would still pass.
    for (const auto& call : device->calls()) EXPECT_NE(call.target, "vibrator");
}

// A legacy pattern alternates off and on times, starting with off, and has no strengths, so any
// amplitude above zero just counts as on.
TEST_F(AndroidVibrationEngineTest, WaveformsBecomeOffOnPairs) {
    // Each row holds timings, amplitudes and the expected pattern. The rows fit taking timings two
    // at a time, silent time first: 25 on and 125 off give 125, 25, and the last 25 on gets a zero
    // off time, 0, 25. Two sounding timings of 5 add up to 0, 10, and a pair that is all silence
    // gives nothing.
    const std::vector<std::tuple<std::vector<int64_t>, std::vector<int32_t>, std::vector<int64_t>>> cases = {
        {{25, 125, 25}, {50, 0, 50}, {125, 25, 0, 25}},
        {{25, 200, 25}, {50, 0, 150}, {200, 25, 0, 25}},
        {{25, 75, 25, 75, 25, 75, 25}, {50, 0, 50, 0, 50, 0, 250}, {75, 25, 75, 25, 75, 25, 0, 25}},
        {{10, 20, 30, 40}, {0, 100, 0, 100}, {10, 20, 30, 40}},
        {{10, 20, 30, 40, 99}, {0, 100, 0, 100}, {10, 20, 30, 40}},  // extra timings are ignored
        {{10, 20}, {0, 0}, {}},
        {{5, 5}, {200, 200}, {0, 10}},
        {{}, {}, {}},
    };
    for (const auto& [timings, amplitudes, pattern] : cases)
        EXPECT_EQ(AndroidVibrationEngine::remapWaveFormToPattern(timings, amplitudes), pattern);
}

// Effects outside the table, such as -1 and 99, get 30, the same as effects 3 and 4. The 150 and
// 250 here are the amplitudes that medium at 26 and heavy at 28 send in the level test.
TEST_F(AndroidVibrationEngineTest, PredefinedEffectsMapToOneShotAmplitudes) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 15}, {1, 50},  {2, 150}, {3, 30},
                                                            {4, 30}, {5, 250}, {-1, 30}, {99, 30}};
    for (const auto& [effect, amplitude] : cases)
        EXPECT_EQ(AndroidVibrationEngine::amplitudeMapper(effect), amplitude) << effect;
}

}  // namespace
