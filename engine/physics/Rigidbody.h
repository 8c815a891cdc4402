#pragma once
// Rigid bodies: give the colliders of their object dynamics (mass, gravity, velocity, impulses).
//
// The body's shape is the first enabled non-trigger collider of its own object (or its first
// collider when all are triggers); further colliders of the object and colliders of its
// children follow the object's transform, synced before each step. A body moves only while it
// has such a collider. A kinematic body is moved by its transform and pushes dynamic bodies.

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

/// Axes whose motion a body ignores; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

enum class ForceMode {
    Force,           ///< mass x distance / time², applied over the next step
    Acceleration,    ///< distance / time², over the next step, mass ignored
    Impulse,         ///< mass x distance / time, at once
    VelocityChange,  ///< distance / time, at once, mass ignored
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms; 1 by default. Values at or below zero are refused (logged).
    [[nodiscard]] float mass() const { return _mass; }
    void setMass(float mass);
    [[nodiscard]] bool useGravity() const { return _useGravity; }
    void setUseGravity(bool useGravity);
    [[nodiscard]] bool isKinematic() const { return _isKinematic; }
    void setKinematic(bool kinematic);
    [[nodiscard]] RigidbodyConstraints constraints() const { return _constraints; }
    /// Freezing an axis also stops the motion the body has along it.
    void setConstraints(RigidbodyConstraints constraints);

    /// World units per second; zero while the body is not simulated.
    [[nodiscard]] Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    /// Radians per second.
    [[nodiscard]] Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& velocity);
    /// Pushes the body at its centre; ignored for a kinematic body or one without a collider.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void changed();
    float _mass = 1.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

public:
    ENGINE_REFLECT(Rigidbody, "engine.Rigidbody", engine::Component, _mass, _useGravity, _isKinematic, _constraints)
};

}  // namespace engine
