/*
 * Implements the rotation, interpolation and damping helpers on glm types, plus colour blending
 * and conversion. Public angles are in degrees and are turned into radians only around the
 * trigonometric calls. The functions keep no state of their own: smoothDamp stores its speed in
 * the caller's velocity, which must be passed back on the next call. The clamped forms limit t to
 * [0, 1] and otherwise follow the same formula as the unclamped ones.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::math {

namespace {
float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 after the addition; this brings it
    // to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quaternion angleAxis(float degrees, const Vector3& axis) {
    // The axis may have any length except zero, which cannot be normalised.
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion euler(const Vector3& degrees) {
    return angleAxis(degrees.y, Vectors::up) * angleAxis(degrees.x, Vectors::right) *
           angleAxis(degrees.z, Vectors::forward);
}

Vector3 eulerAngles(const Quaternion& rotation) {
    // For rotation = Ry * Rx * Rz the matrix entries give: m12 = -sin x, m02 / m22 = tan y,
    // m10 / m11 = tan z (row, column). glm is column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float m12 = m[2][1];
    float x, y, z;
    // Within about a quarter of a degree of vertical, cos x is so small that both atan2 calls
    // below would work on near-zero values.
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(-std::clamp(m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        x = m12 < 0 ? kPi * 0.5f : -kPi * 0.5f;
        // With z taken as 0 the first column is (cos y, 0, -sin y). At x = 90 only y - z can be
        // seen, so euler(90, 30, 10) reads back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(x * kRad2Deg), wrapDegrees(y * kRad2Deg), wrapDegrees(z * kRad2Deg)};
}

Quaternion lookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < kEpsilon * kEpsilon) return identity();
    const Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // A zero up also lands here. World up stands in unless forward is nearly vertical, where world
    // forward does: forward (0, 1, 0) gives right (-1, 0, 0).
    if (glm::dot(x, x) < kEpsilon * kEpsilon) {
        // Forward is parallel to up: any right vector perpendicular to forward will do.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vectors::up : Vectors::forward, z);
    }
    x = glm::normalize(x);
    // This operand order makes x, y, z a proper rotation; the reverse would give a mirrored matrix
    // that quat_cast cannot represent.
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence fabs; min keeps rounding from pushing acos out of its
    // domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below about half a degree come out as 0, which makes rotateTowards finish on its
    // target.
    return d > 1.0f - kEpsilon ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float value) { return a == b ? 0.0f : clamp01((value - a) / (b - a)); }
bool approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, but at least 8e-6 so that values near
    // zero can match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * clamp01(t); }
Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }
Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total <= 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

float deltaAngle(float current, float target) {
    // The remainder lies strictly between -360 and 360, so one correction is enough: 350 to 10
    // gives -340, then 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // The zero test guards the division below when maxDistance is negative.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x and stays between 0 and 1 for long steps: x = 1 gives 0.3683 against
    // 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits its speed; adjustedTarget then lies
    // that far from current.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float adjustedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float result = adjustedTarget + (change + temp) * exp;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (result > target)) {
        // The result passed the target in the direction of travel. Velocity becomes zero, since
        // result now equals target.
        result = target;
        velocity = (result - target) / std::max(deltaTime, 1e-6f);
    }
    return result;
}

Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Shortens the whole vector, so the speed limit does not bend the direction of travel.
    if (len > maxChange) change = change / len * maxChange;
    const Vector3 adjustedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 result = adjustedTarget + (change + temp) * exp;
    // Positive when the result lies beyond the target along the line from current.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = (result - target) / std::max(deltaTime, 1e-6f);
    }
    return result;
}

float magnitude(const Vector3& v) { return glm::length(v); }
Vector3 normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : Vector3(0.0f);
}
float distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

std::string toString(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

std::string toString(const Vector2& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

}  // namespace engine::math

namespace engine {

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = math::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::hsvToRgb(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // Hue is cyclic: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    h = std::fmod(h, 1.0f);
    if (h < 0.0f) h += 1.0f;
    const float scaled = h * 6.0f;
    // The modulo matters when a tiny negative hue rounds up to 1: scaled is then 6, which must be
    // sector 0.
    const int sector = static_cast<int>(std::floor(scaled)) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // p is the low channel, q falls and t rises across a sector. Hue 0.5 at full s and v gives
    // sector 3, f = 0, and so (0, 1, 1).
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void Color::rgbToHsv(const Color& c, float& h, float& s, float& v) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; returning 0 avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    // The largest channel picks the third of the colour wheel: (0, 0.5, 1) gives 4 - 0.5 = 3.5, or
    // 0.583 after the division. Red with more blue than green comes out negative and is wrapped
    // below.
    if (maxC == c.r) h = (c.g - c.b) / delta;
    else if (maxC == c.g) h = 2.0f + (c.b - c.r) / delta;
    else h = 4.0f + (c.r - c.g) / delta;
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
}

std::string Color::toString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buf;
}

}  // namespace engine
