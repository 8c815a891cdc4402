/*
 * Random picks are tested by drawing many times from a seeded generator and checking the set or
 * range of results. Seeding at the start of each test makes the draws repeatable, whatever order
 * the tests run in.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "engine/base/Random.h"
#include "util/common/RandomExtensions.h"
#include "core/VexloExtensions.h"

namespace {

using Vexlo::RandomExtensions;

// With four equally likely values, the chance of missing a given one in 400 draws is 0.75 to the
// power 400, which is practically zero.
constexpr int kDraws = 400;

TEST(RandomExtensionsTest, IntegerPicksCoverBothTruncatedEnds) {
    engine::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(RandomExtensions::randomBetweenXYInt({2.9f, 5.9f}));
    // The ends 2.9 and 5.9 are cut to 2 and 5, and both can be drawn.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST(RandomExtensionsTest, FloatPicksStayInsideTheRange) {
    engine::Random::seed(7);
    for (int i = 0; i < kDraws; ++i) {
        const float a = RandomExtensions::randomBetweenXY({-1.5f, 2.5f});
        const float b = Vexlo::VexloExtensions::random({10.0f, 11.0f});
        EXPECT_TRUE(a >= -1.5f && a <= 2.5f) << a;
        EXPECT_TRUE(b >= 10.0f && b <= 11.0f) << b;
    }
}

TEST(RandomExtensionsTest, RandomElementsReachEveryIndexAndAnEmptyListRaises) {
    engine::Random::seed(7);
    const std::vector<int> values{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(RandomExtensions::getRandomElement(values));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_THROW(RandomExtensions::getRandomElement(std::vector<int>{}), std::out_of_range);
}

}  // namespace
