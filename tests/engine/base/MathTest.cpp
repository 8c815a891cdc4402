/*
 * Pins down the conventions of the engine's maths: which way positive angles turn, the order in
 * which Euler angles combine, and how interpolation treats a factor outside 0 to 1. Angles are in
 * degrees. Most rotations are checked by turning a known direction and comparing the result, which
 * does not depend on how the quaternion is stored. The colour test converts known colours to HSV
 * and back.
 */
#include <gtest/gtest.h>

#include "tests/support/MathExpectations.h"

#include "engine/base/Math.h"

namespace {

using namespace engine;

using testing_support::expectNear;

TEST(MathTest, PositiveYawTurnsForwardTowardRight) {
    expectNear(math::euler(0, 90, 0) * Vectors::forward, Vectors::right);
    expectNear(math::euler(90, 0, 0) * Vectors::forward, Vectors::down);  // pitch down
    expectNear(math::euler(0, 0, 90) * Vectors::right, Vectors::up);      // roll
    expectNear(glm::cross(Vectors::up, Vectors::forward), Vectors::right);
}

TEST(MathTest, EulerAnglesRoundTripInZxyOrder) {
    // The angles lie from 0 up to 360, the range eulerAngles has to return; 350 must not come back
    // as -10.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 315}, {350, 100, 5}, {0, 0, 0}};
    for (const Vector3& angles : cases) {
        const Quaternion q = math::euler(angles);
        expectNear(math::eulerAngles(q), angles, 1e-3f);
        // Z first, then X, then Y.
        const Quaternion composed = math::angleAxis(angles.y, Vectors::up) * math::angleAxis(angles.x, Vectors::right) *
                                    math::angleAxis(angles.z, Vectors::forward);
        // q and -q are the same rotation, so only the size of the dot product matters.
        EXPECT_NEAR(std::abs(glm::dot(q, composed)), 1.0f, 1e-5f);
    }
    // Straight down folds roll into yaw and stays a valid rotation.
    const Quaternion down = math::euler(90, 30, 0);
    // At a pitch of 90 yaw and roll turn about the same axis, so the angles may differ after a
    // round trip and only the direction is compared.
    expectNear(math::euler(math::eulerAngles(down)) * Vectors::forward, down * Vectors::forward);
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    const Quaternion q = math::lookRotation(Vector3(1, 0, 1));
    expectNear(q * Vectors::forward, glm::normalize(Vector3(1, 0, 1)));
    expectNear(q * Vectors::up, Vectors::up);
    expectNear(math::lookRotation(Vectors::up) * Vectors::forward, Vectors::up);  // parallel to up
    // A zero vector has no direction, and the result must be the identity, not NaN.
    EXPECT_EQ(math::lookRotation(Vector3(0)), math::identity());
}

TEST(MathTest, InterpolationClampsAndSlerpTakesTheArc) {
    expectNear(math::lerp(Vector3(0), Vector3(10), 0.25f), Vector3(2.5f));
    expectNear(math::lerp(Vector3(0), Vector3(10), 2.0f), Vector3(10));
    expectNear(math::lerpUnclamped(Vector3(0), Vector3(10), 2.0f), Vector3(20));
    const Quaternion half = math::slerp(math::identity(), math::euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(math::eulerAngles(half).y, 45.0f, 1e-3f);
    EXPECT_NEAR(math::angle(math::identity(), math::euler(0, 90, 0)), 90.0f, 1e-3f);
    // The signed shorter way round: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20.0f);
}

TEST(ColorTest, HsvRoundTripsAndKnownColours) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, and grey, which has none, gets 0. For the last colour the
    // spread is 0.8 - 0.2 = 0.6, so saturation is 0.6 / 0.8 = 0.75 and hue (4 + (0.2 - 0.4) / 0.6)
    // / 6, about 0.611.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},           {{0, 1, 0}, 1.0f / 3, 1, 1}, {{0, 0, 1}, 2.0f / 3, 1, 1},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, {{1, 1, 0}, 1.0f / 6, 1, 1}, {{0.2f, 0.4f, 0.8f}, 0.6111111f, 0.75f, 0.8f},
    };
    for (const Case& c : cases) {
        float h, s, v;
        Color::rgbToHsv(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        const Color back = Color::hsvToRgb(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
