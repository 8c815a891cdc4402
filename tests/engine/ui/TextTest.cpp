/*
 * Checks how a text label measures its text, fits it to its box and breaks it into lines. The
 * tests share a helper that builds a canvas with one 200 by 50 label on it, then change the
 * label's public fields in place and ask again, so a measured value has to follow the current
 * fields. Most expectations compare one measurement with another, not with fixed pixel counts, so
 * they don't depend on exact glyph widths.
 */
#include <gtest/gtest.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

class TextTest : public testing_support::EngineFixture {
protected:
    engine::Text& makeLabel(const std::string& text, int fontSize) {
        auto& canvas = ui_test::makeCanvas("Canvas");
        // Both anchors are the same point, so the size delta is the box's real size: 200 wide, 50
        // high.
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
    // Going from size 30 to 60 should double the width; the slack is a tenth of the size 30 width.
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
    // The result lies strictly between the two limits, so neither limit can pass for a fitted
    // size.
    const int fitted = label.drawnFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GT(fitted, 8);
    // The width is measured at fontSize, so trying the fitted size and the next one up shows that
    // it is the largest that fits.
    label.fontSize = fitted;
    EXPECT_LE(label.preferredWidth(), 200.0f);
    label.fontSize = fitted + 1;
    EXPECT_GT(label.preferredWidth(), 200.0f);
}

TEST_F(TextTest, WordWrapBreaksLinesAtSpacesWithinTheWidth) {
    const std::string tip = "Tip: collect pick-ups by day to be stronger at night.";
    auto& label = makeLabel(tip, 24);  // 200 pixels wide
    // The tip must be too wide for the box, or wrapping would have nothing to do.
    ASSERT_GT(label.preferredWidth(), 200.0f);
    EXPECT_EQ(label.lines(24), std::vector<std::string>{tip});  // no wrap: one line, past the box

    label.wordWrap = true;
    const std::vector<std::string> lines = label.lines(24);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(engine::FontLibrary::measureLine(line, 24).x, 200.0f) << line;
        // One space goes back in at each break, so the result equals the tip only if no word was
        // cut, lost or moved.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, tip);  // every word kept, in order, broken only at spaces
    EXPECT_LE(label.preferredWidth(), 200.0f);
    EXPECT_FLOAT_EQ(label.preferredHeight(), engine::FontLibrary::lineHeight(24) * static_cast<float>(lines.size()));

    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A word wider than the box stays whole on a line of its own.
        {"a Donaudampfschifffahrtsgesellschaft b", {"a", "Donaudampfschifffahrtsgesellschaft", "b"}},
        // Line breaks in the text still start new lines; a short text stays as it is.
        {"OK\nNext", {"OK", "Next"}},
        {"Retry", {"Retry"}},
        {"", {""}},
    };
    // Wrapping stays on from above. An empty text still gives one empty line, not an empty list.
    for (const Case& c : cases) {
        label.text = c.text;
        EXPECT_EQ(label.lines(24), c.lines) << c.text;
    }
}

}  // namespace
