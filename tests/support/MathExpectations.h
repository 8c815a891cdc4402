#pragma once
// Component-wise float comparisons of vectors for tests.

#include <gtest/gtest.h>

#include "engine/base/Math.h"

namespace testing_support {

inline void expectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
