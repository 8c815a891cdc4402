#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

class TextTest : public testing_support::EngineFixture {
protected:
    engine::Text& makeLabel(const std::string& text, int fontSize) {
        auto& canvas = ui_test::makeCanvas("Canvas");
        auto& rect = ui_test::makeRect("Label", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 50});
        auto& label = rect.sceneObject().addComponent<engine::Text>();
        label.text = text;
        label.fontSize = fontSize;
        return label;
    }
};

TEST_F(TextTest, PreferredWidthGrowsWithTheTextAndTheSize) {
    auto& label = makeLabel("Level 1", 30);
    const float short1 = label.preferredWidth();
    EXPECT_GT(short1, 30.0f);
    label.text = "Level 12";
    const float longer = label.preferredWidth();
    EXPECT_GT(longer, short1);
    label.fontSize = 60;
    EXPECT_NEAR(label.preferredWidth(), 2.0f * longer, 0.1f * longer);
    label.text = "";
    EXPECT_EQ(label.preferredWidth(), 0.0f);
    label.text = "Level 12\nA";  // the widest line counts
    EXPECT_NEAR(label.preferredWidth(), 2.0f * longer, 0.1f * longer);
    EXPECT_GT(label.preferredHeight(), 60.0f * 2);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

TEST_F(TextTest, BestFitChoosesTheLargestSizeThatFits) {
    auto& label = makeLabel("A rather long label", 40);
    EXPECT_EQ(label.drawnFontSize(), 40);  // best fit off: the font size
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 8;
    label.resizeTextMaxSize = 40;
    const int fitted = label.drawnFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GT(fitted, 8);
    label.fontSize = fitted;
    EXPECT_LE(label.preferredWidth(), 200.0f);
    label.fontSize = fitted + 1;
    EXPECT_GT(label.preferredWidth(), 200.0f);
}

}  // namespace

namespace {

class FontStyleTest : public TextTest {};

TEST_F(FontStyleTest, TheBoldCutMeasuresWiderThanTheRegularOne) {
    auto& label = makeLabel("Touch to play", 40);
    const float regular = label.preferredWidth();
    label.fontStyle = engine::FontStyle::Bold;
    EXPECT_GT(label.preferredWidth(), regular * 1.05f);
    EXPECT_GT(label.preferredHeight(), 0.0f);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
