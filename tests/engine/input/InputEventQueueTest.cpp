// Device changes handed out frame by frame: nothing pressed between two frames is lost, and the
// order of presses and releases is kept.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputEventQueue.h"

namespace {

using engine::InputEventQueue;
using engine::KeyCode;
using engine::Vector2;

/// What one frame sees of the keys and fingers.
struct Seen {
    std::set<KeyCode> keys;
    std::vector<int> fingers;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    out << "keys {";
    for (KeyCode key : seen.keys) out << ' ' << static_cast<int>(key);
    out << " } fingers {";
    for (int finger : seen.fingers) out << ' ' << finger;
    return out << " }";
}

Seen see(const engine::RawInputState& state) {
    Seen seen{state.keys, {}};
    for (const engine::RawTouch& touch : state.touches) seen.fingers.push_back(touch.fingerId);
    return seen;
}

struct Case {
    std::string name;
    /// Everything the devices did between two frames.
    std::function<void(InputEventQueue&)> between;
    /// The frames that follow, in order; after them the queue is empty.
    std::vector<Seen> frames;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void tapKey(InputEventQueue& q, KeyCode key) {
    q.key(key, true);
    q.key(key, false);
}

const KeyCode D = KeyCode::D, Ctrl = KeyCode::LeftControl, Shift = KeyCode::RightShift;

class InputEventQueueCases : public testing::TestWithParam<Case> {};

TEST_P(InputEventQueueCases, EveryPressAndReleaseGetsAFrame) {
    InputEventQueue queue;
    GetParam().between(queue);
    for (size_t i = 0; i < GetParam().frames.size(); ++i)
        EXPECT_EQ(see(queue.takeFrame()), GetParam().frames[i]) << "frame " << i;
    EXPECT_EQ(queue.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    InputEventQueueTest, InputEventQueueCases,
    testing::Values(
        Case{"KeyTap", [](auto& q) { tapKey(q, D); }, {{{D}, {}}, {{}, {}}}},
        Case{"ThreeKeyTaps",
             [](auto& q) {
                 for (int i = 0; i < 3; ++i) tapKey(q, D);
             },
             {{{D}, {}}, {}, {{D}, {}}, {}, {{D}, {}}, {}}},
        // Pressed in order and let go in the opposite order: all three are held in one frame.
        Case{"QuickChord",
             [](auto& q) {
                 q.key(Ctrl, true);
                 q.key(Shift, true);
                 q.key(D, true);
                 q.key(D, false);
                 q.key(Shift, false);
                 q.key(Ctrl, false);
             },
             {{{Ctrl, Shift, D}, {}}, {}}},
        // Later changes wait behind a held-back release, so the order stays as it happened.
        Case{"OrderIsKept",
             [](auto& q) {
                 tapKey(q, KeyCode::A);
                 q.key(KeyCode::W, true);
             },
             {{{KeyCode::A}, {}}, {{KeyCode::W}, {}}}},
        Case{"FingerTap",
             [](auto& q) {
                 q.touchDown(0, {1, 2});
                 q.touchUp(0);
             },
             {{{}, {0}}, {}}},
        Case{"TwoFingersEachTapped",
             [](auto& q) {
                 q.touchDown(1, {1, 2});
                 q.touchDown(2, {3, 4});
                 q.touchUp(1);
                 q.touchUp(2);
             },
             {{{}, {1, 2}}, {}}},
        Case{"LiftAndLandAgain",
             [](auto& q) {
                 q.touchDown(0, {1, 2});
                 q.touchUp(0);
                 q.touchDown(0, {5, 5});
             },
             {{{}, {0}}, {}, {{}, {0}}}},
        // A finger already down that "lands" again only moves; so do moves of a finger.
        Case{"RepeatedDownIsAMove",
             [](auto& q) {
                 q.touchDown(0, {1, 2});
                 q.touchMove(0, {3, 4});
                 q.touchDown(0, {5, 6});
                 q.touchMove(4, {7, 8});  // no such finger
             },
             {{{}, {0}}, {{}, {0}}}},
        Case{"ReleaseOfWhatIsNotHeldChangesNothing",
             [](auto& q) {
                 q.key(D, false);
                 q.touchUp(3);
                 q.key(D, true);
             },
             {{{D}, {}}}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(InputEventQueueTest, PositionsWheelAndAxesAreTakenWithTheirFrame) {
    InputEventQueue queue;
    queue.touchDown(0, {1, 2});
    queue.touchMove(0, {3, 4});
    queue.scroll({0, 1});
    queue.touchUp(0);
    queue.scroll({0, 2});
    queue.axis(engine::GamepadAxis::LeftX, 0.5f);
    queue.mousePosition({9, 9});

    engine::RawInputState first = queue.takeFrame();
    ASSERT_EQ(first.touches.size(), 1u);
    EXPECT_EQ(first.touches[0].position, Vector2(3, 4));
    EXPECT_EQ(first.mouseScrollDelta, Vector2(0, 1));
    EXPECT_TRUE(first.axes.empty());  // behind the release, in the next frame

    engine::RawInputState second = queue.takeFrame();
    EXPECT_TRUE(second.touches.empty());
    EXPECT_EQ(second.mouseScrollDelta, Vector2(0, 2));
    EXPECT_EQ(second.axes.at(engine::GamepadAxis::LeftX), 0.5f);
    EXPECT_EQ(second.mousePosition, Vector2(9, 9));

    EXPECT_EQ(queue.takeFrame().mouseScrollDelta, Vector2(0, 0));  // the wheel moved once
    queue.clearAxes();
    EXPECT_TRUE(queue.takeFrame().axes.empty());
}

}  // namespace
