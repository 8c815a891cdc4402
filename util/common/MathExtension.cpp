/*
 * Finds the nearest point on a line in two ways and measures distances to it. closestPointOnLine
 * treats the line as endless and flattens everything to one height, while projectPointLine works
 * in full 3D and stops at the segment's ends. Each distance function measures from the original
 * point to the result of its projection.
 */
#include "util/common/MathExtension.h"

#include <algorithm>
#include <limits>

namespace Vexlo::Math {

namespace {
constexpr float kMinimumSegmentLength = 0.000001f;

/// `v` projected onto the direction `onto`; zero for a zero direction.
engine::Vector3 project(const engine::Vector3& v, const engine::Vector3& onto) {
    const float lengthSquared = glm::dot(onto, onto);
    // Only a squared length of exactly zero gets here, and it would divide by zero below. A
    // vertical line flattens to this case, so closestPointOnLine then returns its start.
    if (lengthSquared < std::numeric_limits<float>::denorm_min()) return engine::Vectors::zero;
    return onto * (glm::dot(v, onto) / lengthSquared);
}
}  // namespace

engine::Vector3 MathExtension::closestPointOnLine(const engine::Vector3& pos, const engine::Vector3& lineP1,
                                                  const engine::Vector3& lineP2) {
    const float height = (lineP1.y + lineP2.y) / 2.0f;
    const engine::Vector3 start(lineP1.x, height, lineP1.z);
    const engine::Vector3 end(lineP2.x, height, lineP2.z);
    const engine::Vector3 flatPos(pos.x, height, pos.z);
    return start + project(flatPos - start, end - start);
}

float MathExtension::distanceToLine(const engine::Vector3& pos, const engine::Vector3& lineP1,
                                    const engine::Vector3& lineP2) {
    // Height still counts here: for a line along x at height 0, the point (5, 3, 4) projects to
    // (5, 0, 0) and is 5 away.
    return glm::distance(pos, closestPointOnLine(pos, lineP1, lineP2));
}

engine::Vector3 MathExtension::projectPointLine(const engine::Vector3& point, const engine::Vector3& lineStart,
                                                const engine::Vector3& lineEnd) {
    engine::Vector3 direction = lineEnd - lineStart;
    const float length = glm::length(direction);
    // Shorter segments keep their tiny direction undivided, which avoids dividing by zero.
    if (length > kMinimumSegmentLength) direction /= length;
    // On a segment from x = 0 to x = 10, a point at x = 12 is clamped to 10, the end.
    const float along = std::clamp(glm::dot(direction, point - lineStart), 0.0f, length);
    return lineStart + direction * along;
}

float MathExtension::distanceToLinePart(const engine::Vector3& point, const engine::Vector3& lineStart,
                                        const engine::Vector3& lineEnd) {
    return glm::distance(point, projectPointLine(point, lineStart, lineEnd));
}

}  // namespace Vexlo::Math
