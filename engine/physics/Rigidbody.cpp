/*
 * Keeps a body's settings in the component and leaves the Bullet body to the physics world. The
 * setters for mass, gravity, kinematic state and constraints store a value and then have the world
 * rebuild the object. Velocities and forces go straight to the live Bullet body and are not stored
 * here, so without a world or a body reads give zero and writes are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Looks the body up on each call instead of caching it, so no pointer held here can outlast a
// rebuild.
btRigidBody* simulated(const Rigidbody& rb) {
    PhysicsWorld* world = PhysicsWorld::find();
    return world ? world->bodyOf(rb) : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() = default;

// While the component is disabled only the field changes; onEnable asks for the rebuild later.
void Rigidbody::changed() {
    if (isEnabledNow())
        if (PhysicsWorld* world = PhysicsWorld::find()) world->rebuildObject(sceneObject());
}

void Rigidbody::setMass(float mass) {
    if (mass <= 0.0f) {
        Log::warning("[Rigidbody::setMass] The mass must be positive.");
        return;
    }
    _mass = mass;
    changed();
}

void Rigidbody::setUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    changed();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    changed();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    changed();
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = simulated(*this);
    if (!body) return Vector3(0.0f);
    const btVector3& v = body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::setVelocity(const Vector3& velocity) {
    // The linear factor multiplies axis by axis, so a factor of 0 drops that axis: (3, 5, 2) with
    // factor (1, 0, 1) is set as (3, 0, 2).
    if (btRigidBody* body = simulated(*this); body && !_isKinematic)
        body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z) * body->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = simulated(*this);
    if (!body) return Vector3(0.0f);
    const btVector3& v = body->getAngularVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::setAngularVelocity(const Vector3& velocity) {
    if (btRigidBody* body = simulated(*this); body && !_isKinematic)
        body->setAngularVelocity(btVector3(velocity.x, velocity.y, velocity.z) * body->getAngularFactor());
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    btRigidBody* body = simulated(*this);
    if (!body || _isKinematic) return;
    const btVector3 f(force.x, force.y, force.z);
    // Bullet divides forces and impulses by the mass, so multiplying by it first cancels it out:
    // with mass 4, an acceleration of 2 becomes a force of 8, which again accelerates the body by
    // 2.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f * _mass); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * _mass); break;
    }
}

void Rigidbody::onEnable() { PhysicsWorld::current().rebuildObject(sceneObject()); }

// Uses find and checks for null, so disabling when there is no world does nothing.
void Rigidbody::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::find()) world->rebuildObject(sceneObject());
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Rigidbody)
