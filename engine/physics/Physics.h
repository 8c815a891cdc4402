#pragma once
// Physics queries and settings of the running engine.
//
// There is one physics world per engine, made on first use (a collider joining, a query) as an
// engine service and destroyed with the engine after its scenes. Each fixed step it syncs the
// colliders moved by their transforms into the world, advances the world by
// Time::fixedDeltaTime (frame phase PhysicsStep) and then delivers the contacts that began or
// ended during that step (phase PhysicsContacts): trigger enter/exit and collision enter/exit go
// to every component of the collider's object and of its rigid body's object.
//
// Contacts are reported for pairs in which at least one collider has a rigid body (kinematic
// or not): for triggers when either side is a trigger, for collisions when at least one body
// is not kinematic. Static colliders (no rigid body) never report contacts with each other.
//
// Queries see the world as of the last step; colliders that join the world are placed at once,
// and `syncTransforms` places every collider at its transform now.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class PhysicsSettings;

enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

/// Told about each collider an overlap query finds, each once, in no particular order.
class OverlapVisitor {
public:
    virtual ~OverlapVisitor() = default;
    /// Returning false ends the search (a caller that only needs to know "two or more").
    virtual bool visit(Collider& collider) = 0;
    /// How many colliders the visitor needs at most, when it stops at that many: the search may
    /// end once they are found. 0: all of them.
    [[nodiscard]] virtual size_t enough() const { return 0; }
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = 1e30f;

    /// Colliders whose shape touches the sphere, on a layer of `layerMask`, ordered by their
    /// creation (instance id, oldest first), each once. Triggers count unless told otherwise.
    static std::vector<Collider*> overlapSphere(const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// The same query into `results` (cleared first): a vector kept between calls makes per-frame
    /// searches allocation-free.
    static void overlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// The same query told to `visitor` as it goes, unordered and without a result list: for
    /// per-frame searches that want the nearest few or a count, not every collider sorted.
    static void overlapSphere(const Vector3& center, float radius, OverlapVisitor& visitor,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// The nearest collider the ray meets within `maxDistance`, on a layer of `layerMask`.
    /// A ray starting inside a shape does not hit that shape. A zero direction hits nothing.
    static std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                             uint32_t layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
        return raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }

    /// Places every collider at its transform now (the step does this by itself).
    static void syncTransforms();

    /// The project settings of this engine's physics; changes of gravity and the layer matrix
    /// apply from the next step.
    static PhysicsSettings& settings();
    static Vector3 gravity();
    static void setGravity(const Vector3& gravity);
};

}  // namespace engine
