/*
 * The line and segment helpers of MathExtension are checked here with points whose projections can
 * be worked out by hand. Line functions flatten the line to one height, while the segment
 * functions keep the full three dimensions and clamp to the ends.
 */
#include <gtest/gtest.h>

#include "util/common/MathExtension.h"

namespace {

using engine::Vector3;
using Vexlo::Math::MathExtension;

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MathExtensionTest, ClosestPointOnLineWorksAtTheLinesMeanHeight) {
    const Vector3 pos(5, 9, 0), p1(0, 0, 0), p2(10, 2, 0);
    // The ends have heights 0 and 2, so the line is taken at height 1. The point above x = 5 lands
    // on (5, 1, 0), and its distance is 9 - 1 = 8.
    expectNear(MathExtension::closestPointOnLine(pos, p1, p2), Vector3(5, 1, 0));
    EXPECT_NEAR(MathExtension::distanceToLine(pos, p1, p2), 8.0f, 1e-5f);
    // The line is infinite: a point past its end projects beyond it.
    expectNear(MathExtension::closestPointOnLine(Vector3(20, 0, 3), p1, p2), Vector3(20, 1, 0));
}

TEST(MathExtensionTest, ClosestPointOnAZeroLengthLineIsItsPointAtMeanHeight) {
    // The two ends differ only in height, so the flattened line has no length to divide by. The
    // result keeps their x and z and takes the height (2 + 4) / 2 = 3.
    expectNear(MathExtension::closestPointOnLine(Vector3(4, 4, 4), Vector3(1, 2, 3), Vector3(1, 4, 3)),
               Vector3(1, 3, 3));
}

TEST(MathExtensionTest, ProjectPointLineClampsToTheSegment) {
    struct Case {
        Vector3 point, start, end, expected;
    };
    const Case cases[] = {
        {{15, 1, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},  // beyond the end
        {{-3, 2, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},   // before the start
        {{4, 5, 6}, {0, 0, 0}, {10, 0, 0}, {4, 0, 0}},    // inside
        {{4, 5, 6}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}},     // start and end equal
    };
    for (const auto& c : cases) {
        expectNear(MathExtension::projectPointLine(c.point, c.start, c.end), c.expected);
        EXPECT_NEAR(MathExtension::distanceToLinePart(c.point, c.start, c.end), glm::distance(c.point, c.expected),
                    1e-5f);
    }
}

}  // namespace
