/*
 * Checks how a progress bar moves over time, and how an icon and label pair and a panel behave.
 * The fixture stretches a bar over a 600-pixel track, gives its image and rectangle to the
 * progress component and runs one step so that it starts. The tests then pass a target ratio to
 * update(), advance the clock with step(frames, seconds), and read the shown ratio and the bar's
 * right edge once the frames have run. The last test builds its own canvas and leaves the bar
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"
#include "ui/game/DynamicText.h"
#include "ui/game/GamePanelBase.h"
#include "ui/game/UILevelGameProgress.h"

namespace {

// A bar stretched across a 600-pixel track (anchors 0..1, size delta 0): the anchored width is 600.
class UILevelGameProgressTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& canvas = ui_test::makeCanvas("Canvas");
        auto& track = ui_test::makeRect("Track", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 40});
        bar = &ui_test::makeRect("Bar", track, {0, 0}, {1, 1}, {0, 0});
        image = &bar->sceneObject().addComponent<engine::Image>();
        progress = &makeObject("Progress").addComponent<UILevelGameProgress>();
        // Both references are set before the first step, because start runs in that step and would
        // otherwise find them unset.
        progress->_progressBar = image;
        progress->_progressBarRectTransform = bar;
        step();  // start
    }
    engine::RectTransform* bar = nullptr;
    engine::Image* image = nullptr;
    UILevelGameProgress* progress = nullptr;
};

TEST_F(UILevelGameProgressTest, TheFillRisesAtItsSpeedAndPullsTheBarIn) {
    EXPECT_FLOAT_EQ(bar->offsetMax().x, -600.0f) << "empty: pulled in by the whole width";
    progress->update(1.0f);
    // The default speed is 0.1 of the bar per second, so 0.25 s gives 0.025 and leaves the right
    // edge at -600 × 0.975 = -585.
    step(1, 0.25f);
    EXPECT_NEAR(progress->animatedRatioValue(), 0.025f, 1e-6f);
    EXPECT_NEAR(bar->offsetMax().x, -600.0f * 0.975f, 1e-3f);
    EXPECT_FLOAT_EQ(bar->offsetMax().y, 0.0f);
    for (int i = 0; i < 38; ++i) step(1, 0.25f);
    EXPECT_LT(progress->animatedRatioValue(), 1.0f) << "9.75 s: not yet full";
    // The fortieth quarter second. Adding 0.025 forty times can miss 1 by a rounding error, hence
    // the tolerance here; the exact value is checked a step later, after the cap.
    step(1, 0.25f);
    EXPECT_NEAR(progress->animatedRatioValue(), 1.0f, 1e-5f) << "full after ten seconds at the default speed";
    step();
    EXPECT_FLOAT_EQ(progress->animatedRatioValue(), 1.0f) << "capped at the target";
    EXPECT_FLOAT_EQ(bar->offsetMax().x, 0.0f);
}

TEST_F(UILevelGameProgressTest, ALowerTargetShowsAtOnceAndZeroHidesTheBar) {
    // Fast enough for a single step to cover the rise to 0.5.
    progress->_progressAnimateSpeed = 100.0f;
    progress->update(0.5f);
    step();
    ASSERT_FLOAT_EQ(progress->animatedRatioValue(), 0.5f);
    progress->update(0.2f);
    step();
    EXPECT_FLOAT_EQ(progress->animatedRatioValue(), 0.2f);
    EXPECT_TRUE(image->enabled());
    progress->initialize();
    EXPECT_FALSE(image->enabled());
    step();
    EXPECT_FLOAT_EQ(bar->offsetMax().x, -600.0f);
}

TEST_F(UILevelGameProgressTest, DynamicTextCentresTheIconAndLabelPairAndPanelsShowAndHide) {
    auto& canvas = ui_test::makeCanvas("Other");
    auto& labelRect = ui_test::makeRect("Label", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 60});
    auto& label = labelRect.sceneObject().addComponent<engine::Text>();
    label.fontSize = 30;
    label.text = "Players 9/9";
    auto& flag = ui_test::makeRect("Flag", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40});
    auto& pair = makeObject("Pair").addComponent<DynamicText>();
    pair.textBox = &label;
    pair.flag = &flag;
    step();
    const float w = label.preferredWidth();
    ASSERT_GT(w, 0.0f);
    // The extra gap is 0.05 × 1080 × 0.5 = 27, and 20 is half the flag's width. With a label 200
    // wide the flag would sit at 20 - 100 - 27 = -107 and the label at 47.
    const float shift = 0.05f * 1080.0f * 0.5f;
    EXPECT_NEAR(flag.anchoredPosition().x, 20.0f - w * 0.5f - shift, 1e-3f);
    EXPECT_NEAR(labelRect.anchoredPosition().x, 20.0f + shift, 1e-3f);
    step();
    EXPECT_NEAR(flag.anchoredPosition().x, 20.0f - w * 0.5f - shift, 1e-3f) << "laying out again does not drift";

    // No layout call follows the change of text: the next step has to pick up the new preferred
    // width by itself.
    label.text = "Players 10/10";
    step();
    EXPECT_NEAR(flag.anchoredPosition().x, 20.0f - label.preferredWidth() * 0.5f - shift, 1e-3f);
    EXPECT_GT(label.preferredWidth(), w);

    auto& panel = makeObject("Panel").addComponent<GamePanelBase>();
    panel.hide();
    EXPECT_FALSE(panel.sceneObject().activeSelf());
    panel.show();
    EXPECT_TRUE(panel.sceneObject().activeSelf());
}

}  // namespace
