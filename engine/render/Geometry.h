#pragma once
// Small geometric value types shared by meshes, cameras and physics queries.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/Math.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    /// `size` is the full size along each axis.
    Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}
    static Bounds fromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    /// Grows the box to hold `point`.
    void encapsulate(const Vector3& point) {
        *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
    }
    void encapsulate(const Bounds& other) {
        *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    /// Boundary points count as inside.
    [[nodiscard]] bool contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    [[nodiscard]] bool intersects(const Bounds& o) const {
        const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    /// Where the straight path from `from` to `to` first touches the box: `from` when it starts
    /// inside, and the box's point nearest `to` when the path misses the box.
    [[nodiscard]] Vector3 entryPoint(const Vector3& from, const Vector3& to) const {
        if (contains(from)) return from;
        const Vector3 lo = min(), hi = max(), path = to - from;
        float enter = 0.0f, leave = 1.0f;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(path[axis]) < 1e-9f) {
                if (from[axis] < lo[axis] || from[axis] > hi[axis]) enter = 2.0f;  // beside the slab
                continue;
            }
            float a = (lo[axis] - from[axis]) / path[axis], b = (hi[axis] - from[axis]) / path[axis];
            if (a > b) std::swap(a, b);
            enter = std::max(enter, a);
            leave = std::min(leave, b);
        }
        if (enter <= leave) return from + path * enter;
        return glm::clamp(to, lo, hi);
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// A half-line; the direction is kept normalised.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(math::normalized(towards)) {}
    [[nodiscard]] Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

/// The points p with dot(normal, p) + distance == 0; the normal is kept normalised.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(math::normalized(inNormal)), distance(-glm::dot(normal, inPoint)) {}
    Plane(const Vector3& inNormal, float d) : normal(math::normalized(inNormal)), distance(d) {}

    /// Signed: positive on the side the normal points to.
    [[nodiscard]] float getDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }

    /// Intersects the ray with the plane. True when the ray hits it in front of its origin.
    /// `enter` is the distance along the ray to the plane even when that lies behind the origin
    /// (then the result is false); it is 0 when the ray runs parallel to the plane.
    bool raycast(const Ray& ray, float& enter) const {
        const float facing = glm::dot(ray.direction, normal);
        const float offset = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(facing) < math::kEpsilon) {
            enter = 0.0f;
            return false;
        }
        enter = offset / facing;
        return enter > 0.0f;
    }
};

/// The volume a view-projection matrix sees: six planes with their normals pointing inwards.
/// The matrix maps the volume to clip space -w <= x, y, z <= w (OpenGL's convention).
struct Frustum {
    std::array<Plane, 6> planes;

    static Frustum fromViewProjection(const Matrix4& m) {
        // A row of the matrix is m[0][i], m[1][i], m[2][i], m[3][i] (glm is column-major); each
        // plane is the last row plus or minus one of the others.
        auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vector4 w = row(3);
        const Vector4 sides[6] = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
        Frustum frustum;
        for (int i = 0; i < 6; ++i) {
            const Vector3 normal(sides[i]);
            const float length = glm::length(normal);
            frustum.planes[i].normal = length > 0.0f ? normal / length : Vector3(0.0f);
            frustum.planes[i].distance = length > 0.0f ? sides[i].w / length : 0.0f;
        }
        return frustum;
    }

    /// False only when the box lies wholly behind one of the planes. A box just off a corner of
    /// the volume may count as seen: it is drawn for nothing, never left out while visible.
    [[nodiscard]] bool intersects(const Bounds& box) const {
        for (const Plane& plane : planes) {
            const float reach = glm::dot(box.extents, glm::abs(plane.normal));
            if (plane.getDistanceToPoint(box.center) < -reach) return false;
        }
        return true;
    }
};

}  // namespace engine
