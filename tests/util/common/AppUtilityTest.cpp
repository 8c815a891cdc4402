/*
 * The screen checks and cost arithmetic of AppUtility are tested here against fixed numbers.
 * Screen tests write a size into the engine's global Screen and then ask AppUtility about it,
 * while the cost tests need no engine state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Screen.h"
#include "util/common/AppUtility.h"

namespace {

using Vexlo::AppUtility;

class AppUtilityScreenTest : public ::testing::Test {
protected:
    // The screen size is static state, so without this reset it would leak into whatever test runs
    // next.
    void TearDown() override { engine::Screen::reset(); }
};

TEST_F(AppUtilityScreenTest, ScreenShapeChecksUseTheAspectInPixels) {
    struct Case {
        int width, height;
        bool iPad, iPhoneX, phone5s;
    };
    // The two exact ratios pin down the limits: 0.7 still counts as an iPad, while 0.5 is no
    // longer an iPhone X. The 5s check compares the size itself, so one more pixel of height fails
    // it.
    const Case cases[] = {
        {1536, 2048, true, false, false},  // 0.75
        {1400, 2000, true, false, false},  // 0.7 exactly
        {1080, 1920, false, false, false},
        {1000, 2000, false, false, false},  // 0.5 exactly
        {1125, 2436, false, true, false},
        {640, 1136, false, false, true},
        {640, 1137, false, false, false},
    };
    for (const auto& c : cases) {
        engine::Screen::setSize(c.width, c.height);
        EXPECT_EQ(AppUtility::isIPad(), c.iPad) << c.width << "x" << c.height;
        EXPECT_EQ(AppUtility::isIPhoneX(), c.iPhoneX) << c.width << "x" << c.height;
        EXPECT_EQ(AppUtility::isPhone5s(), c.phone5s) << c.width << "x" << c.height;
    }
}

TEST_F(AppUtilityScreenTest, MovementFactorIsTheReferenceWidthOverTheScreenWidth) {
    engine::Screen::setSize(540, 960);
    EXPECT_FLOAT_EQ(AppUtility::MOVEMENT_FACTOR(), 2.0f);
    engine::Screen::setSize(1080, 1920);
    EXPECT_FLOAT_EQ(AppUtility::MOVEMENT_FACTOR(), 1.0f);
}

TEST(AppUtilityTest, SocialItemCostDropsByOneShareForEachAdvertisement) {
    auto cost = AppUtility::CalculateSocialItemCostByAd(100, 2.0f, 5.0f);
    // One share is 100 / 5 = 20, and two shares off the full cost leave 100 - 2 * 20 = 60.
    EXPECT_FLOAT_EQ(cost[0], 60.0f);
    EXPECT_FLOAT_EQ(cost[1], 20.0f);
    cost = AppUtility::CalculateSocialItemCostByAd(10, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ(cost[0], 0.0f);
    EXPECT_FLOAT_EQ(cost[1], 2.0f);
}

TEST(AppUtilityTest, SocialItemCostWithoutAdvertisementsIsTheWholeCost) {
    auto cost = AppUtility::CalculateSocialItemCostByAd(100, 3.0f, 0.0f);
    EXPECT_FLOAT_EQ(cost[0], 100.0f);
    EXPECT_TRUE(std::isinf(cost[1]) && cost[1] > 0);
}

}  // namespace
