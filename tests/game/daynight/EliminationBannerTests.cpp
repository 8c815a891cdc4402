/*
 * Checks that the banner reports how many bots a night's end removed and stays hidden when it
 * removed none. The fixture builds a running match with a chosen count, floor and number of living
 * bots, then ends nights by calling the night controller directly instead of waiting for the phase
 * timers. The parameterised cases reuse that set-up, while the sentence itself is tested without a
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/daynight/EliminationBanner.h"
#include "localization/Localization.h"
#include "tests/game/daynight/DayNightFixture.h"

using namespace engine;
using namespace daynight_test;

namespace {

class EliminationBannerTest : public DayNightFixture {
protected:
    // The owner stays inactive until its fields are set, so the banner component wakes with its
    // references in place. `alive` may be lower than `totalEnemy`, as if bots had been shot before
    // the night ended.
    void build(int totalEnemy, int wantedMinEnemy, int alive) {
        buildState({.totalEnemy = totalEnemy, .wantedMinEnemy = wantedMinEnemy});
        addPlayer();
        addBots(alive);
        auto& owner = makeObject("BannerOwner");
        owner.setActive(false);
        banner = &owner.addComponent<EliminationBanner>();
        bannerObject = &makeObject("Banner");
        text = &bannerObject->addComponent<Text>();
        banner->_nightController = night;
        banner->_banner = bannerObject;
        banner->_text = text;
        banner->_showSeconds = 1.0f;
        owner.setActive(true);
        startMatch();
    }
    void endNight() {
        night->killEnemy();
        // Eliminated bots go at the end of the frame, so the step settles the field before a test
        // looks at it.
        step(1, kDt);
    }

    EliminationBanner* banner = nullptr;
    SceneObject* bannerObject = nullptr;
    Text* text = nullptr;
};

TEST_F(EliminationBannerTest, ANightThatRemovesBotsShowsHowManyThenHides) {
    build(9, 3, 9);
    EXPECT_FALSE(banner->showing());
    endNight();  // 9 -> 5
    EXPECT_TRUE(banner->showing());
    EXPECT_EQ(text->text, "4 eliminated");
    EXPECT_EQ(night->lastEliminated(), 4);
    // stepUntil also returns at its limit of 20 frames (5 s), so the hiding is checked again after
    // it.
    stepUntil([&] { return !banner->showing(); }, 20);
    EXPECT_FALSE(banner->showing());
    EXPECT_FLOAT_EQ(bannerObject->transform().localScale().x, 1.0f) << "the pop-in ended at full size";

    endNight();  // 5 -> 3
    EXPECT_TRUE(banner->showing());
    EXPECT_EQ(text->text, "2 eliminated");
}

// A night's end that removes nobody shows nothing: at the floor already, or when shooting
// brought the field below the target (4 alive of a count of 9 halved to 5).
struct QuietCase {
    int total, floor, alive;
};

class QuietNightTest : public EliminationBannerTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietNightTest, ShowsNoBanner) {
    build(GetParam().total, GetParam().floor, GetParam().alive);
    endNight();
    EXPECT_FALSE(banner->showing());
    EXPECT_EQ(night->eliminationRounds(), 0);
}

INSTANTIATE_TEST_SUITE_P(Nights, QuietNightTest, testing::Values(QuietCase{5, 5, 5}, QuietCase{9, 3, 4}));

TEST(EliminationBannerText, TheCountTakesItsPlaceInTheSentence) {
    Vexlo::Localization::reset();  // no tables: the key is the English sentence
    EXPECT_EQ(EliminationBanner::textFor(3), "3 eliminated");
    EXPECT_EQ(EliminationBanner::textFor(12), "12 eliminated");
}

}  // namespace
