/*
 * Forwards the static physics calls to the PhysicsWorld of the current engine. Nothing is stored
 * here: each call looks the world up again, so it follows whichever engine is current.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<Collider*> Physics::overlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().overlapSphere(center, radius, layerMask, triggers);
}

// A negative radius leaves `results` empty, not with its old content: the world clears it before
// the search rejects the radius.
void Physics::overlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    PhysicsWorld::current().overlapSphere(center, radius, layerMask, triggers, results);
}

void Physics::overlapSphere(const Vector3& center, float radius, OverlapVisitor& visitor, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    PhysicsWorld::current().overlapSphere(center, radius, layerMask, triggers, visitor);
}

std::optional<RaycastHit> Physics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, triggers);
}

// Colliders whose placement, scale, layer and shape are unchanged since the last sync are skipped.
void Physics::syncTransforms() { PhysicsWorld::current().syncTransforms(); }

PhysicsSettings& Physics::settings() { return PhysicsWorld::current().settings(); }

Vector3 Physics::gravity() { return settings().gravity(); }

// Only stored here: PhysicsWorld::step compares it with Bullet's gravity and passes it on when
// they differ.
void Physics::setGravity(const Vector3& gravity) { settings().setGravity(gravity); }

}  // namespace engine
