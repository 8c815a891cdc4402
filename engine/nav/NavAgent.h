#pragma once
// An agent that walks its transform along paths of the navigation mesh, avoiding other agents.
//
// Agents advance in the Animate phase of each frame. An agent joins the crowd when it is
// enabled and the mesh exists (or once a mesh is built); a disabled agent neither moves nor
// holds a path.

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class NavSystem;

class NavAgent : public Component {
public:
    ~NavAgent() override;

    /// World units per second; 3.5 by default.
    [[nodiscard]] float speed() const { return _speed; }
    void setSpeed(float speed);
    /// Degrees per second the agent turns toward its motion; 120 by default; 0 stops turning.
    [[nodiscard]] float angularSpeed() const { return _angularSpeed; }
    void setAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    /// World units per second squared; 8 by default.
    [[nodiscard]] float acceleration() const { return _acceleration; }
    void setAcceleration(float acceleration);
    /// The agent stops this far from its destination; 0 by default.
    [[nodiscard]] float stoppingDistance() const { return _stoppingDistance; }
    void setStoppingDistance(float distance) { _stoppingDistance = distance; }
    [[nodiscard]] float radius() const { return _radius; }
    void setRadius(float radius);
    [[nodiscard]] float height() const { return _height; }
    void setHeight(float height);

    /// Asks for a path to the nearest mesh point of `target`. False (logged) when the agent is
    /// not on a mesh or no mesh point is near the target.
    bool setDestination(const Vector3& target);
    /// The destination last set (on the mesh), or the position when there is none.
    [[nodiscard]] Vector3 destination() const;
    /// True from setDestination until resetPath, a disable, or a warp; also after arriving.
    [[nodiscard]] bool hasPath() const;
    /// True while the path is being computed.
    [[nodiscard]] bool pathPending() const;
    /// Distance along the path to its end; 0 without a path; infinity while pending.
    [[nodiscard]] float remainingDistance() const;
    /// Where the current path ends (the position without a path).
    [[nodiscard]] Vector3 pathEndPosition() const;
    void resetPath();
    /// Moves the agent to the nearest mesh point of `position` at once, dropping its path.
    bool warp(const Vector3& position);
    [[nodiscard]] Vector3 velocity() const;
    [[nodiscard]] bool isOnNavMesh() const { return _crowdIndex >= 0; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavSystem;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _crowdIndex = -1;
    bool _hasDestination = false;
    bool _arrived = false;
    Vector3 _destination{0.0f};

public:
    ENGINE_REFLECT(NavAgent, "engine.NavAgent", engine::Component, _speed, _angularSpeed, _acceleration,
                   _stoppingDistance, _radius, _height)
};

}  // namespace engine
