/*
 * Forwards an agent's settings and move requests to NavSystem, which owns the crowd and writes
 * _crowdIndex, _destination and _arrived back into the agent. A non-negative _crowdIndex means the
 * agent has a place on the mesh. _hasDestination and _arrived together choose whether a query
 * reads the crowd or the stored destination. Most calls look the system up with find and fall back
 * to a neutral answer when there is none.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCrowd.h>

#include <limits>

#include "engine/base/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/Transform.h"

namespace engine {

NavAgent::~NavAgent() {
    // Normally done by onDisable; an agent freed without its hooks must not stay listed.
    if (NavSystem* nav = NavSystem::find()) nav->removeAgent(*this);
}

void NavAgent::setSpeed(float speed) {
    _speed = speed;
    if (NavSystem* nav = NavSystem::find()) nav->updateAgentParameters(*this);
}

void NavAgent::setAcceleration(float acceleration) {
    _acceleration = acceleration;
    if (NavSystem* nav = NavSystem::find()) nav->updateAgentParameters(*this);
}

void NavAgent::setRadius(float radius) {
    _radius = radius;
    if (NavSystem* nav = NavSystem::find()) nav->updateAgentParameters(*this);
}

void NavAgent::setHeight(float height) {
    _height = height;
    if (NavSystem* nav = NavSystem::find()) nav->updateAgentParameters(*this);
}

bool NavAgent::setDestination(const Vector3& target) {
    NavSystem* nav = NavSystem::find();
    if (!nav || _crowdIndex < 0) {
        Log::error("[NavAgent::setDestination] " + toString() + " is not on a navigation mesh.");
        return false;
    }
    // On success requestMove has already stored the snapped point in _destination. On failure it
    // leaves that field alone, and the flags here stay as they were, so an earlier destination
    // remains in force.
    if (!nav->requestMove(*this, target)) return false;
    _hasDestination = true;
    _arrived = false;
    return true;
}

Vector3 NavAgent::destination() const { return _hasDestination ? _destination : transform().position(); }

// False while a request is being computed, but still true after arrival, since pathPending returns
// false once _arrived is set.
bool NavAgent::hasPath() const { return _hasDestination && _crowdIndex >= 0 && !pathPending(); }

bool NavAgent::pathPending() const {
    NavSystem* nav = NavSystem::find();
    if (!nav || !_hasDestination || _arrived) return false;
    const int state = nav->targetState(*this);
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavAgent::remainingDistance() const {
    NavSystem* nav = NavSystem::find();
    if (!nav || !_hasDestination || _crowdIndex < 0) return 0.0f;
    // Infinity keeps a test such as "remaining < 1" from passing before the path is known.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    // On arrival the crowd's target was reset, so the distance is a straight line to the stored
    // destination. It may be as large as the stopping distance, not zero.
    if (_arrived) return math::distance(transform().position(), _destination);
    return nav->remainingDistance(*this);
}

Vector3 NavAgent::pathEndPosition() const {
    NavSystem* nav = NavSystem::find();
    if (!nav || !_hasDestination) return transform().position();
    return _arrived ? _destination : nav->pathEnd(*this);
}

void NavAgent::resetPath() {
    if (NavSystem* nav = NavSystem::find()) nav->resetMove(*this);
    _hasDestination = false;
    _arrived = false;
}

bool NavAgent::warp(const Vector3& position) {
    NavSystem* nav = NavSystem::find();
    if (!nav) return false;
    // The order matters: removal clears _crowdIndex, without which placeAgent would return early,
    // and the new position must be set before addAgent because placement searches the mesh around
    // the transform. A disabled agent is moved but not placed, so the result is false.
    nav->removeAgent(*this);
    _hasDestination = false;
    _arrived = false;
    transform().setPosition(position);
    if (isEnabledNow()) nav->addAgent(*this);
    return _crowdIndex >= 0;
}

Vector3 NavAgent::velocity() const {
    NavSystem* nav = NavSystem::find();
    return nav ? nav->velocity(*this) : Vector3(0.0f);
}

// Being listed is enough here: without a mesh the agent waits in the system's list until a build
// places it.
void NavAgent::onEnable() { NavSystem::current().addAgent(*this); }

void NavAgent::onDisable() {
    _hasDestination = false;
    _arrived = false;
    if (NavSystem* nav = NavSystem::find()) nav->removeAgent(*this);
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::NavAgent)
