/*
 * Checks that recorded touch input survives being stored, turned to text, saved and replayed. The
 * first tests fill an InputRecording by hand, frame by frame, and read it back directly or through
 * toText and fromText; two more pin down the exact error messages for bad texts and unreadable
 * paths. The last test closes the loop through the engine: a scripted source is wrapped by a
 * recorder, Input reads the recorder while frames run, the recording goes to disk, and a replay
 * source takes over as Input's source. What Input reported in the first run must then equal what
 * it reports in the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputRecording;
using engine::InputRecordingError;
using engine::RawTouch;
using engine::Vector2;

std::vector<RawTouch> finger(int id, float x, float y) { return {RawTouch{id, {x, y}}}; }

// Five frames go in but four changes are stored, at frames 0, 1, 3 and 4. Frame 2 repeats frame 1,
// so it adds to frameCount without adding an entry, and touchesAt(2) has to answer from the change
// at frame 1. Frame 99 lies past the recorded range and must read as no touches.
TEST(InputRecordingTest, KeepsOnlyChangesAndAnswersEveryFrame) {
    InputRecording recording;
    recording.addFrame({});
    recording.addFrame(finger(0, 1, 2));
    recording.addFrame(finger(0, 1, 2));
    recording.addFrame(finger(0, 3, 2));
    recording.addFrame({});
    EXPECT_EQ(recording.frameCount(), 5);
    ASSERT_EQ(recording.changes().size(), 4u);
    EXPECT_EQ(recording.changes()[1].frame, 1);
    EXPECT_EQ(recording.changes()[2].frame, 3);
    EXPECT_TRUE(recording.touchesAt(0).empty());
    EXPECT_EQ(recording.touchesAt(2).at(0).position, Vector2(1, 2));
    EXPECT_EQ(recording.touchesAt(3).at(0).position, Vector2(3, 2));
    EXPECT_TRUE(recording.touchesAt(4).empty());
    EXPECT_TRUE(recording.touchesAt(99).empty());
}

TEST(InputRecordingTest, TextRoundTripIsExactForAwkwardFloatsAndKeepsProperties) {
    InputRecording recording;
    recording.setProperty("seed", "7");
    recording.setProperty("note", "two words");
    // One third has no finite binary form, and floats near 540 lie about 0.00006 apart. Six
    // significant digits would give 540.333, which reads back as a different float, so the text
    // has to carry more digits than that.
    const float awkward = 540.0f + 1.0f / 3.0f;
    recording.addFrame({RawTouch{0, {awkward, 0.1f}}, RawTouch{2, {-1e-7f, 1919.999f}}});
    recording.addFrame({});
    const InputRecording back = InputRecording::fromText(recording.toText(), "memory");
    // Equal texts alone would not prove an exact round trip, because digits lost in the first
    // toText would be missing from both sides. The checks on single values below compare with the
    // original floats.
    EXPECT_EQ(back.toText(), recording.toText());
    EXPECT_EQ(back.property("seed"), "7");
    EXPECT_EQ(back.property("note"), "two words");
    EXPECT_FALSE(back.hasProperty("levels"));
    ASSERT_EQ(back.touchesAt(0).size(), 2u);
    EXPECT_EQ(back.touchesAt(0)[0].position.x, awkward);  // bit for bit
    // The second touch has finger id 2 at index 1, so an id that was replaced by its position in
    // the list would show here.
    EXPECT_EQ(back.touchesAt(0)[1].fingerId, 2);
    EXPECT_EQ(back.touchesAt(0)[1].position.y, 1919.999f);
}

TEST(InputRecordingTest, RefusesTextsThatAreNotRecordingsOfThisFormat) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "'f' is empty, not an input recording"},
        {"hello\n", "'f' is not an input recording (it does not start with 'vexlo-input-recording')"},
        {"vexlo-input-recording 2\nframes 0\n", "'f' was written in input recording format 2; this build reads format 1"},
        {"vexlo-input-recording 1\nframe 0\n", "'f' has no 'frames' line"},
        {"vexlo-input-recording 1\nframes 2\nframe 1\nframe 1\n", "'f' line 4: 'frame' needs a frame number above the previous one"},
        {"vexlo-input-recording 1\nframes 2\nframe 0 0 1\n", "'f' line 3: each finger needs an id, x and y"},
        {"vexlo-input-recording 1\nframes 2\nframe 0 0 x 1\n", "'f' line 3: a finger's id, x or y is not a number"},
        {"vexlo-input-recording 1\nframes 2\nframe 2\n", "'f' has a change at frame 2, beyond its 2 frames"},
        {"vexlo-input-recording 1\nframes -1\n", "'f' line 2: 'frames' needs one whole number of at least 0"},
        {"vexlo-input-recording 1\nframes 1\ntouch 0\n", "'f' line 3: unknown item 'touch'"},
    };
    for (const Case& c : cases) {
        // The exception is caught by hand because its message is compared as well as its type. An
        // exception of another type leaves the loop and fails the test.
        try {
            (void)InputRecording::fromText(c.text, "f");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputRecordingError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

// The folder case needs its own message because on Linux a folder can be opened for reading and
// fails only once it is read. Both messages must quote the path exactly as it was passed in.
TEST(InputRecordingTest, LoadNamesAMissingFileAndAFolder) {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string missing = (folder / "vexlo-no-such-recording.txt").string();
    try {
        (void)InputRecording::load(missing);
        ADD_FAILURE();
    } catch (const InputRecordingError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read '" + missing + "': No such file or directory");
    }
    try {
        (void)InputRecording::load(folder.string());
        ADD_FAILURE();
    } catch (const InputRecordingError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read '" + folder.string() + "': it is a folder, not a file");
    }
}

class RecordAndReplayTest : public testing_support::EngineFixture {};

// Four samples are taken over five frames: nothing held, (10.25, 20), (11, 21.5) after two steps,
// and nothing held again. The replay has to step and sample in the same 1, 1, 2, 1 pattern, or the
// two lists would compare different frames.
TEST_F(RecordAndReplayTest, ReplayFeedsInputTheRecordedTouchesFrameForFrame) {
    auto scripted = std::make_shared<engine::ScriptedInputSource>();
    auto recorder = std::make_shared<engine::RecordingInputSource>(scripted);
    engine::Input::setSource(recorder);
    std::vector<std::pair<bool, Vector2>> seen;
    // The touch under the finger; the last pointer position outlives a source, so it is not compared.
    auto current = [] {
        // When no finger is down, Vector2(-1) takes the place of a position, so getTouch(0) is not
        // asked for a touch that may not exist and idle samples compare equal.
        const bool held = engine::Input::pointerHeld();
        return std::make_pair(held, held ? engine::Input::getTouch(0).position : Vector2(-1));
    };
    auto watch = [&] { seen.push_back(current()); };

    step();
    watch();
    scripted->touchDown(0, {10.25f, 20});
    step();
    watch();
    scripted->touchMove(0, {11, 21.5f});
    step(2);
    watch();
    scripted->touchUp(0);
    step();
    watch();

    const auto path = (dataDir() / "run.input").string();
    // Saving and loading puts the text format between the two runs, so the exact comparison of
    // positions below covers the file as well as the replay.
    recorder->recording().save(path);
    auto replay = std::make_shared<engine::ReplayInputSource>(InputRecording::load(path));
    EXPECT_EQ(replay->recording().frameCount(), 5);
    // From here Input reads the replay, and the scripted source no longer has a part in what is
    // seen.
    engine::Input::setSource(replay);
    std::vector<std::pair<bool, Vector2>> replayed;
    auto watchReplay = [&] { replayed.push_back(current()); };
    step();
    watchReplay();
    step();
    watchReplay();
    step(2);
    watchReplay();
    step();
    watchReplay();
    EXPECT_EQ(replayed, seen);
    EXPECT_TRUE(replay->finished());
    // One step past the five recorded frames: a finished replay must leave no finger held.
    step();
    EXPECT_FALSE(engine::Input::pointerHeld());
}

}  // namespace
