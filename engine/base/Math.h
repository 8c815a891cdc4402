#pragma once
// Value types of the engine on glm.
//
// Axes: Y is up, +Z is forward, +X is right. That is a left-handed frame: a positive rotation
// about Y turns forward (+Z) toward right (+X), i.e. clockwise seen from above. glm's quaternion
// and cross-product formulas are used unchanged; only the naming of the axes makes it left-handed
// (right = cross(up, forward)).
//
// Euler angles are in degrees and are applied Z first, then X, then Y:
// rotation = Ry(y) * Rx(x) * Rz(z). Angles read back from a rotation are in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Vectors {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
}  // namespace Vectors

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline Quaternion identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quaternion euler(const Vector3& degrees);
inline Quaternion euler(float x, float y, float z) { return euler(Vector3(x, y, z)); }
/// Euler angles in degrees, each in [0, 360).
Vector3 eulerAngles(const Quaternion& rotation);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity.
Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vectors::up);
Quaternion angleAxis(float degrees, const Vector3& axis);
/// Angle in degrees between two rotations.
float angle(const Quaternion& a, const Quaternion& b);

Vector3 lerp(const Vector3& a, const Vector3& b, float t);  ///< t clamped to [0, 1]
Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t);
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);  ///< t clamped to [0, 1]
Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

float lerp(float a, float b, float t);  ///< t clamped to [0, 1]
float inverseLerp(float a, float b, float value);
float clamp01(float value);
bool approximately(float a, float b);
/// Shortest signed difference between two angles in degrees, in [-180, 180].
float deltaAngle(float current, float target);
float moveTowards(float current, float target, float maxDelta);
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance);
/// Critically damped spring toward `target`; `velocity` carries state between calls.
Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = 1e30f);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

float magnitude(const Vector3& v);
Vector3 normalized(const Vector3& v);  ///< zero for a (near) zero vector
float distance(const Vector3& a, const Vector3& b);

std::string toString(const Vector3& v);
std::string toString(const Vector2& v);

}  // namespace math

/// RGBA colour with float channels, normally in [0, 1].
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// Linear interpolation of all four channels, t clamped to [0, 1].
    static Color lerp(const Color& a, const Color& b, float t);
    /// Hue, saturation and value all in [0, 1]; alpha is 1.
    static Color hsvToRgb(float h, float s, float v);
    static void rgbToHsv(const Color& color, float& h, float& s, float& v);

    friend constexpr bool operator==(const Color&, const Color&) = default;
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    std::string toString() const;
};

/// A rectangle of x, y (its minimum corner), width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
