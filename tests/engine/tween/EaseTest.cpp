/*
 * Compares the easing curves in a table with values worked out by hand, at both ends, at two inner
 * points and for progress outside the range.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

// The expected results at progress 0.25 and 0.5. OutQuad, for example, is 1 - (1 - t)^2, so a
// quarter gives 1 - 0.5625 = 0.4375.
struct EaseCase {
    Ease ease;
    const char* name;
    float atQuarter;
    float atHalf;
};

// Reference values worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InExpo, "InExpo", 0.0055243f, 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.96875f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f},
    {Ease::OutCirc, "OutCirc", 0.6614378f, 0.8660254f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
};

TEST(EaseTest, EachCurveAtItsEndsAndTwoInnerPoints) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The ends must be exact: the bare formula 2^(10(t - 1)) for InExpo would give about 0.001
        // at 0.
        EXPECT_FLOAT_EQ(engine::evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(engine::evaluate(c.ease, 0.25f), c.atQuarter, 1e-6f);
        EXPECT_NEAR(engine::evaluate(c.ease, 0.5f), c.atHalf, 1e-6f);
        // Progress outside [0, 1] is clamped.
        EXPECT_FLOAT_EQ(engine::evaluate(c.ease, 1.5f), 1.0f);
        EXPECT_FLOAT_EQ(engine::evaluate(c.ease, -0.5f), 0.0f);
    }
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercent) {
    float peak = 0.0f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, engine::evaluate(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    // InBack is OutBack turned round, 1 - f(1 - t), so its dip below 0 is as deep as the other's
    // peak above 1.
    float dip = 0.0f;
    for (int i = 0; i <= 1000; ++i) dip = std::min(dip, engine::evaluate(Ease::InBack, i / 1000.0f));
    EXPECT_NEAR(dip, -0.1f, 0.005f);
}

}  // namespace
