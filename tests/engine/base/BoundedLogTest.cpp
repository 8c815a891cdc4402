// The bounded record: what it keeps, in which order, and that it never outgrows its capacity.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/BoundedLog.h"

namespace {

std::vector<int> filled(size_t capacity, int pushes) {
    engine::BoundedLog<int> log(capacity);
    for (int i = 0; i < pushes; ++i) log.push(i);
    return log.entries();
}

TEST(BoundedLogTest, AFullLogDropsItsOlderHalfAndKeepsTheRestInOrder) {
    struct Case {
        size_t capacity;
        int pushes;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {4, 0, {}},
        {4, 3, {0, 1, 2}},
        {4, 4, {0, 1, 2, 3}},
        {4, 5, {2, 3, 4}},  // full: 0 and 1 go before 4 comes
        {4, 7, {4, 5, 6}},
        {5, 6, {2, 3, 4, 5}},  // an odd capacity drops its smaller half
        {1, 3, {1, 2}},        // a capacity below two is two
    };
    for (const Case& c : cases)
        EXPECT_EQ(filled(c.capacity, c.pushes), c.kept) << "capacity " << c.capacity << ", " << c.pushes << " pushes";
}

TEST(BoundedLogTest, ALongRunStaysWithinTheCapacityAndEndsWithTheLatestEntries) {
    constexpr size_t kCapacity = 100;
    engine::BoundedLog<int> log(kCapacity);
    for (int i = 0; i < 100'000; ++i) {
        log.push(i);
        ASSERT_LE(log.entries().size(), kCapacity) << "after entry " << i;
    }
    const std::vector<int>& kept = log.entries();
    ASSERT_GE(kept.size(), kCapacity / 2);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], 100'000 - static_cast<int>(kept.size() - i));
}

TEST(BoundedLogTest, ClearForgetsEverythingAndTheLogFillsAgain) {
    engine::BoundedLog<int> log(4);
    for (int i = 0; i < 6; ++i) log.push(i);
    log.clear();
    EXPECT_TRUE(log.entries().empty());
    log.push(42);
    EXPECT_EQ(log.entries(), std::vector<int>{42});
}

}  // namespace
