// The haptic manager's switch, repeats, custom patterns, open-ended repetition, its platform
// entry points and the gamepad rumble beside them.

#include <gtest/gtest.h>

#include "engine/platform/GamepadRumble.h"
#include "engine/platform/IOSHapticHost.h"
#include "haptics/HapticManager.h"
#include "tests/haptics/HapticTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vexlo::HapticFeedbackType;
using Vexlo::HapticManager;

// Keeps each rumble request in arrival order instead of driving a motor. The fixture and
// GamepadRumble hold the same instance, so a test can read what the manager sent.
class RecordingRumble final : public engine::RumbleOutput {
public:
    void rumble(float low, float high, uint32_t milliseconds) override { calls.push_back({low, high, milliseconds}); }
    std::vector<HapticManager::Rumble> calls;
};

class HapticManagerTest : public testing_support::EngineFixture {
protected:
    // The base fixture comes up first and goes down last, so the manager is created and used
    // inside a running engine. The device and the rumble output are in place before the manager
    // exists, and the iOS host's static state is reset so that an earlier test's calls do not
    // count here.
    void SetUp() override {
        EngineFixture::SetUp();
        device = haptics_testing::installDevice(30);
        rumble = std::make_shared<RecordingRumble>();
        engine::GamepadRumble::setOutput(rumble);
        manager = &makeObject("Haptics").addComponent<HapticManager>();
        engine::IOSHapticHost::reset();
    }
    // The bridge and the rumble output are process-wide. Without clearing them, a later test in
    // the same process would inherit this test's device and recorder.
    void TearDown() override {
        engine::AndroidBridge::install(nullptr);
        engine::GamepadRumble::setOutput(nullptr);
        EngineFixture::TearDown();
    }
    /// Vibrate calls the vibrator has received so far.
    int vibrations() const {
        int n = 0;
        // Each comparison adds 0 or 1. The device's call log is bounded, so the count holds only
        // while the log has not overflowed; clearCalls() starts it again from zero.
        for (const auto& call : device->calls()) n += call.target == "vibrator" && call.member == "vibrate";
        return n;
    }
    /// Predefined effect ids in the order they were created.
    std::vector<int32_t> effects() const {
        std::vector<int32_t> ids;
        // The effect id is read as the first argument. std::get throws if it is not a 32-bit
        // integer, so a changed call shape fails the test instead of being misread.
        for (const auto& call : device->calls())
            if (call.member == "createPredefined") ids.push_back(std::get<int32_t>(call.args.at(0)));
        return ids;
    }

    std::shared_ptr<engine::SimulatedAndroidDevice> device;
    std::shared_ptr<RecordingRumble> rumble;
    HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, RepeatVibratesAtOnceThenAtItsIntervalAndARepeatRestartsTheCount) {
    HapticManager::Repeat(HapticFeedbackType::FeedbackLight, 3, 0.1f);
    EXPECT_EQ(vibrations(), 1);
    step(5, 0.02f);  // 0.10 s
    EXPECT_EQ(vibrations(), 2);
    // One beat of the first sequence is still due here. The new one vibrates at once (3) and again
    // after 0.1 s and 0.2 s, which gives 5; a surviving old beat would make it 6.
    HapticManager::Repeat(HapticFeedbackType::FeedbackLight, 3, 0.1f);  // restart
    EXPECT_EQ(vibrations(), 3);
    step(50, 0.02f);
    EXPECT_EQ(vibrations(), 5);
}

TEST_F(HapticManagerTest, FractionalCountsRoundUpAndNonPositiveCountsGiveNothing) {
    // A count of 2.5 gives three vibrations. The 20 steps cover 0.4 s, well past the 0.1 s that
    // three beats at 0.05 s need, so a surplus beat would show up too.
    for (const auto& [count, expected] :
         std::vector<std::pair<float, int>>{{2.5f, 3}, {0.0f, 0}, {-1.0f, 0}, {1.0f, 1}}) {
        // Cleared before repeat() because the first vibration comes inside that call.
        device->clearCalls();
        manager->repeat(HapticFeedbackType::FeedbackHeavy, count, 0.05f);
        step(20, 0.02f);
        EXPECT_EQ(vibrations(), expected) << count;
    }
}

// Interval i is the wait before type i, so {0.0, 0.2} plays heavy (effect 5) by the first step and
// light (effect 1) 0.2 s later. After 9 more steps only 0.18 s have passed; two further steps
// reach 0.22 s and the light one has played.
TEST_F(HapticManagerTest, ACustomPatternWaitsBeforeEachOfItsTypes) {
    HapticManager::CreateCustom({HapticFeedbackType::FeedbackHeavy, HapticFeedbackType::FeedbackLight}, {0.0f, 0.2f});
    step(1, 0.02f);
    EXPECT_EQ(effects(), std::vector<int32_t>{5});
    step(9, 0.02f);  // 0.2 s after the heavy one... almost
    EXPECT_EQ(effects().size(), 1u);
    step(2, 0.02f);
    EXPECT_EQ(effects(), (std::vector<int32_t>{5, 1}));
}

TEST_F(HapticManagerTest, AMismatchedPatternRaisesTheErrorAndLeavesTheRunningOneAlone) {
    // This valid pattern is left waiting on its first interval, so the failing call below meets a
    // sequence in progress.
    manager->createCustom({HapticFeedbackType::FeedbackHeavy, HapticFeedbackType::FeedbackHeavy}, {0.1f, 0.1f});
    try {
        manager->createCustom(
            {HapticFeedbackType::FeedbackLight, HapticFeedbackType::FeedbackLight, HapticFeedbackType::FeedbackLight},
            {0.1f, 0.1f});
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        // The whole message is compared, odd capital included, so changing the text means changing
        // it here as well.
        EXPECT_STREQ(e.what(), "[HapticManageR::createCustom] type and interval list length is not equal!");
    }
    // The 15 steps cover 0.3 s, past both beats at 0.1 s and 0.2 s. Two heavy effects and no light
    // one show that the lengths are checked before the running pattern is touched.
    step(15, 0.02f);
    EXPECT_EQ(effects(), (std::vector<int32_t>{5, 5}));
}

TEST_F(HapticManagerTest, StartHapticRepeatsUntilStoppedAndASecondStartReplacesTheFirst) {
    HapticManager::StartHaptic(HapticFeedbackType::FeedbackSelection, 0.5f);
    step(50, 0.02f);  // 1 s: at 0, 0.5, 1.0
    EXPECT_EQ(vibrations(), 3);
    HapticManager::StartHaptic(HapticFeedbackType::FeedbackSelection, 0.5f);
    EXPECT_EQ(vibrations(), 4);
    // Half a second brings one beat from the second start. If the first repetition were still
    // alive it would add its own, and the count would be 6.
    step(25, 0.02f);
    EXPECT_EQ(vibrations(), 5);  // one repetition, not two
    HapticManager::StopHaptic();
    EXPECT_FALSE(manager->conditionalRepetableTask().isRunning());
    step(100, 0.02f);
    EXPECT_EQ(vibrations(), 5);
}

TEST_F(HapticManagerTest, SwitchedOffItStaysSilentWhileSequencesKeepRunning) {
    manager->startHaptic(HapticFeedbackType::FeedbackMedium, 0.1f);
    EXPECT_EQ(vibrations(), 1);
    manager->setIsActive(false);
    HapticManager::Feedback(HapticFeedbackType::FeedbackHeavy);
    // Five beats fall due in this 0.5 s. They pass without vibration or rumble, yet the task keeps
    // its rhythm; after switching on, 0.1 s brings one new vibration and the silent beats are not
    // made up.
    step(25, 0.02f);
    EXPECT_EQ(vibrations(), 1);
    EXPECT_EQ(rumble->calls.size(), 1u);
    EXPECT_TRUE(manager->conditionalRepetableTask().isRunning());
    manager->setIsActive(true);
    step(5, 0.02f);
    EXPECT_EQ(vibrations(), 2);
}

// The two outputs are independent: a type with no vibration on Android still reaches the gamepad,
// once for each call.
TEST_F(HapticManagerTest, SoftAndRigidDoNotVibrateOnAndroidButStillRumble) {
    HapticManager::Feedback(HapticFeedbackType::FeedbackSoft);
    HapticManager::Feedback(HapticFeedbackType::FeedbackRigid);
    EXPECT_EQ(vibrations(), 0);
    ASSERT_EQ(rumble->calls.size(), 2u);
}

// Only the order of the strengths and durations is fixed, not their values, so they can be tuned
// freely as long as the order holds. The recorded call then shows that feedback() sends the
// duration rumbleFor() gives, and that the gamepad switch stops it.
TEST_F(HapticManagerTest, StrongerFeedbackRumblesHarderAndLonger) {
    const auto light = HapticManager::rumbleFor(HapticFeedbackType::FeedbackLight);
    const auto medium = HapticManager::rumbleFor(HapticFeedbackType::FeedbackMedium);
    const auto heavy = HapticManager::rumbleFor(HapticFeedbackType::FeedbackHeavy);
    const auto error = HapticManager::rumbleFor(HapticFeedbackType::FeedbackError);
    EXPECT_LT(light.high, medium.high);
    EXPECT_LT(medium.high, heavy.high);
    EXPECT_LT(light.milliseconds, heavy.milliseconds);
    EXPECT_GT(error.milliseconds, heavy.milliseconds);
    HapticManager::Feedback(HapticFeedbackType::FeedbackHeavy);
    ASSERT_EQ(rumble->calls.size(), 1u);
    EXPECT_EQ(rumble->calls[0].milliseconds, heavy.milliseconds);
    manager->setGamepadRumble(false);
    HapticManager::Feedback(HapticFeedbackType::FeedbackHeavy);
    EXPECT_EQ(rumble->calls.size(), 1u);
}

TEST_F(HapticManagerTest, SupportFollowsTheDevicesVibratorAndTheIOSHost) {
    EXPECT_TRUE(manager->isSupport());
    // The device is changed after a first positive answer, so isSupport() must not keep an old
    // result.
    device->setHasVibrator(false);
    EXPECT_FALSE(manager->isSupport());
    manager->setPlatform(HapticManager::Platform::IOS);
    EXPECT_FALSE(manager->isSupport());
    engine::IOSHapticHost::setSupported(true);
    EXPECT_TRUE(manager->isSupport());
    // A warning reaches the iOS host as type 6, so renumbering the feedback types would change
    // what the host receives.
    manager->feedback(HapticFeedbackType::FeedbackWarning);
    const auto& calls = engine::IOSHapticHost::calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().call, engine::IOSHapticHost::Call::Feedback);
    EXPECT_EQ(calls.back().type, 6);
}

// On the desktop the game vibrates through these stand-ins for as long as it runs: their records
// stay bounded, and every effect object made for a vibration is released again.
TEST_F(HapticManagerTest, ALongRunOfFeedbackKeepsTheStandInsRecordsBounded) {
    manager->feedback(HapticFeedbackType::FeedbackHeavy);  // the vibrator and the classes are looked up once
    // Taken after the first feedback, so the references the manager keeps are already in the
    // baseline and only a leak per vibration could raise the count.
    const size_t references = device->liveReferenceCount();
    // Three times the capacity overflows the log even if a feedback made a single call. The newest
    // entries must survive, which is why the last one is expected to be a release.
    constexpr int kFeedbacks = 3 * static_cast<int>(engine::SimulatedAndroidDevice::kCallLogCapacity);
    for (int i = 0; i < kFeedbacks; ++i) manager->feedback(HapticFeedbackType::FeedbackHeavy);
    EXPECT_LE(device->calls().size(), engine::SimulatedAndroidDevice::kCallLogCapacity);
    ASSERT_FALSE(device->calls().empty());
    EXPECT_EQ(device->calls().back().kind, engine::BridgeCall::Kind::Release);
    EXPECT_EQ(device->liveReferenceCount(), references);

    manager->setPlatform(HapticManager::Platform::IOS);
    engine::IOSHapticHost::setSupported(true);
    for (int i = 0; i < 3 * static_cast<int>(engine::IOSHapticHost::kCallLogCapacity); ++i)
        manager->feedback(HapticFeedbackType::FeedbackWarning);
    const auto& calls = engine::IOSHapticHost::calls();
    EXPECT_LE(calls.size(), engine::IOSHapticHost::kCallLogCapacity);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().call, engine::IOSHapticHost::Call::Feedback);
}

TEST_F(HapticManagerTest, WithoutAnInstanceTheStaticEntriesDoNothing) {
    // The manager pointer dangles from here on, so only the static entries may be used.
    engine::Object::destroyImmediate(manager);
    HapticManager::Feedback(HapticFeedbackType::FeedbackHeavy);
    HapticManager::Repeat(HapticFeedbackType::FeedbackHeavy, 2, 0.1f);
    HapticManager::StartHaptic(HapticFeedbackType::FeedbackHeavy, 0.1f);
    HapticManager::StopHaptic();
    // One type with no interval is a mismatch that throws when a manager exists. Without one the
    // lengths are not checked.
    EXPECT_NO_THROW(HapticManager::CreateCustom({HapticFeedbackType::FeedbackHeavy}, {}));
    step(10);
    EXPECT_EQ(vibrations(), 0);
}

// A record ages with engine time alone; nothing updates it. At 0.45 s it is not yet complete, so
// the age must exceed the lifetime. Slot 2 starts at x 200 with width 100, and a finished square
// in slot 0 has width 0 at x 50: it shrinks towards its centre and the width stops at zero.
TEST_F(HapticManagerTest, DebugRecordsKeepTheirColourLifetimeAndShrinkingSquare) {
    Vexlo::HapticFeedbackData heavy(HapticFeedbackType::FeedbackHeavy);
    Vexlo::HapticFeedbackData other(HapticFeedbackType::FeedbackError);
    EXPECT_FLOAT_EQ(heavy.lifeTime, 0.45f);
    EXPECT_EQ(heavy.color.r, 1.0f);
    EXPECT_FLOAT_EQ(other.lifeTime, 1.0f);
    const engine::Rect fresh = heavy.debugRect(2);
    EXPECT_FLOAT_EQ(fresh.x, 200.0f);
    EXPECT_FLOAT_EQ(fresh.width, 100.0f);
    step(30, 0.015f);  // 0.45 s
    EXPECT_FALSE(heavy.isComplete());
    step(1, 0.02f);
    EXPECT_TRUE(heavy.isComplete());
    EXPECT_FLOAT_EQ(heavy.debugRect(0).width, 0.0f);
    EXPECT_FLOAT_EQ(heavy.debugRect(0).x, 50.0f);
}

}  // namespace
