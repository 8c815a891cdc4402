#pragma once
// What a contact callback is told. Pointers are valid for the duration of the callback only.

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    /// Points from the other collider toward this one.
    Vector3 normal{0.0f};
    /// Negative while the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A collision seen from one side: everything here describes the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null when the other collider has none
    Transform* transform = nullptr;
    SceneObject* sceneObject = nullptr;
    /// Velocity of the other side relative to this one; zero when the contact ends.
    Vector3 relativeVelocity{0.0f};
    /// Empty when the contact ends.
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
