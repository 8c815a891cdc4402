/*
 * Checks the seeded random source with its separate presentation stream, and the log with its
 * capture and file sinks. The random functions share static state, so the tests seed first and
 * then compare draws made in the same order.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

using namespace engine;

TEST(RandomTest, RangesAndSeeding) {
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = Random::range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);  // max is exclusive for integers
        seen.insert(n);
        const float f = Random::range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
    // 2000 draws from three values make a missing one practically impossible, so the set shows
    // that both ends of the range are reached.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(Random::range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::range(5, 2), 5);

    Random::seed(99);
    const float a = Random::value();
    const int b = Random::range(0, 1000);
    // The same seed replays the same values only if the calls come in the same order.
    Random::seed(99);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::range(0, 1000), b);
}

TEST(LogTest, CaptureKeepsLevelsAndExactTexts) {
    ScopedLogCapture capture;
    Log::setConsoleEnabled(false);
    Log::info("[A::b] one");
    Log::warning("[A::b] two");
    Log::error("[A::b] three");
    EXPECT_TRUE(capture->contains(LogLevel::Warning, "[A::b] two"));
    // A match needs both the level and the whole text; containsFragment accepts part of a text.
    EXPECT_FALSE(capture->contains(LogLevel::Info, "[A::b] two"));
    EXPECT_EQ(capture->count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture->containsFragment("thr"));
    EXPECT_EQ(logLevelName(LogLevel::Warning), "Warning");
}

TEST(LogTest, FileSinkAppendsLinesWithTheirLevel) {
    const std::string path = ::testing::TempDir() + "/vexlo-log-test.txt";
    // The sink appends, so a file left by an earlier run would break the exact comparison at the
    // end.
    std::remove(path.c_str());
    {
        auto sink = std::make_shared<FileLogSink>(path);
        ASSERT_TRUE(sink->isOpen());
        Log::setConsoleEnabled(false);
        Log::addSink(sink);
        Log::warning("written");
        Log::removeSink(sink);
        Log::info("not written");
    }
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[128] = {};
    // Reads one byte less than the buffer holds, so the zero at its end stays.
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "[Warning] written\n");
}

TEST(RandomTest, ThePresentationStreamNeverMovesTheMainSource) {
    // Draws 20 values from one seed, with or without a presentation draw before each. If the
    // streams shared state, the two sequences would differ.
    auto mainSequence = [](bool drawPresentation) {
        engine::Random::seed(7);
        std::vector<int> drawn;
        for (int i = 0; i < 20; ++i) {
            if (drawPresentation) (void)engine::Random::presentation().range(0.5f, 1.5f);
            drawn.push_back(engine::Random::range(0, 1000));
        }
        return drawn;
    };
    EXPECT_EQ(mainSequence(true), mainSequence(false));

    // Seeding restarts both, and the two do not repeat each other.
    engine::Random::seed(3);
    const float first = engine::Random::presentation().value();
    engine::Random::seed(3);
    EXPECT_EQ(engine::Random::presentation().value(), first);
    EXPECT_NE(engine::Random::value(), first);
}

TEST(LogTest, AFileSinkThatCannotOpenSaysWhy) {
    const FileLogSink missingFolder("/nonexistent-folder-for-log-test/log.txt");
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_EQ(missingFolder.openError(), "No such file or directory");
    // A directory exists but cannot be opened for writing, so the reason differs from that of a
    // missing folder.
    const FileLogSink folder("/tmp");
    EXPECT_FALSE(folder.isOpen());
    EXPECT_EQ(folder.openError(), "Is a directory");
}

}  // namespace
