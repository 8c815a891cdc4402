#pragma once
// Projections of points onto lines and segments.

#include "engine/base/Math.h"

namespace Vexlo::Math {

struct MathExtension {
    /// The point of the infinite line through `lineP1` and `lineP2` nearest to `pos`, worked out
    /// in the horizontal plane at the line's mean height; the result has that height and the
    /// height of `pos` plays no part.
    static engine::Vector3 closestPointOnLine(const engine::Vector3& pos, const engine::Vector3& lineP1,
                                              const engine::Vector3& lineP2);
    /// Distance from `pos` (with its own height) to closestPointOnLine.
    static float distanceToLine(const engine::Vector3& pos, const engine::Vector3& lineP1,
                                const engine::Vector3& lineP2);
    /// The point of the segment nearest to `point`; the start for a zero-length segment.
    static engine::Vector3 projectPointLine(const engine::Vector3& point, const engine::Vector3& lineStart,
                                            const engine::Vector3& lineEnd);
    /// Distance from `point` to projectPointLine.
    static float distanceToLinePart(const engine::Vector3& point, const engine::Vector3& lineStart,
                                    const engine::Vector3& lineEnd);
};

}  // namespace Vexlo::Math
