#pragma once
// The follow-camera rig: a pose that follows a target, which the main camera takes on.
//
// A rig is a component whose own transform is the pose it computes. Each frame, in the Render
// phase before anything draws (so after every update and lateUpdate has moved its target), every
// enabled rig advances: its goal position is the target's position plus the offset (in the
// target's frame or in the world), reached by a critically damped spring; its goal rotation
// looks at `lookAt` when one is set, else it is the target's rotation times the rotation offset
// (or the rotation offset alone for a world offset), reached by spherical interpolation. Then
// the live rig, the enabled one of highest priority (the most recently enabled among equals),
// gives its pose and field of view to the main camera (Camera::main()).
//
// A rig without a target stands still. When a rig gains a target after having none it jumps to
// its goal instead of gliding in from wherever it was authored.

#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

/// Where a follow offset is measured.
enum class FollowOffsetSpace { Target = 0, World = 1 };

class FollowCameraRig : public Component {
public:
    /// Order of the rig pass within the Render phase: before the renderer (order 0).
    static constexpr int kRenderOrder = -1000;

    /// What the rig follows; none: the rig stands still.
    Ref<Transform> follow;
    /// What the rig aims at; none: the rotation comes from the target and `rotationOffset`.
    Ref<Transform> lookAt;
    Vector3 followOffset{0.0f, 10.0f, -10.0f};
    FollowOffsetSpace offsetSpace = FollowOffsetSpace::Target;
    /// Euler degrees, after the target's rotation (target space) or on its own (world space).
    Vector3 rotationOffset{45.0f, 0.0f, 0.0f};
    /// Seconds of the position spring; 0 follows rigidly.
    float positionSmoothTime = 0.1f;
    /// Seconds of the rotation interpolation (fraction per step = step / time); 0 turns at once.
    float rotationSmoothTime = 0.2f;
    /// The enabled rig of highest priority is live.
    int priority = 10;
    /// Degrees, given to the main camera while this rig is live; 0 leaves the camera's own.
    float fieldOfView = 0.0f;

    /// The live rig, or null when no rig is enabled.
    [[nodiscard]] static FollowCameraRig* live();
    /// Advances every enabled rig by `deltaTime`, then poses the main camera from the live one.
    /// The engine's Render phase runs this with the frame time; tests may call it directly.
    static void advanceAll(float deltaTime);

    /// Sets the target; a rig that had none jumps to its goal at its next step.
    void setFollow(Transform* target);
    /// Puts the rig at its goal pose now and clears the spring's velocity.
    void snapToGoal();
    /// One step of `deltaTime` seconds toward the goal pose.
    void advance(float deltaTime);

    /// The pose the rig is heading for; its own pose when it has no target. An aim at `lookAt`
    /// is taken from where the rig stands.
    [[nodiscard]] Vector3 goalPosition() const;
    [[nodiscard]] Quaternion goalRotation() const;
    [[nodiscard]] Vector3 velocity() const { return _velocity; }

    /// Shakes the camera posed from this rig for `seconds`, up to `amplitude` world units across
    /// its view, fading out; the rig's own pose is not moved. A new shake replaces the last.
    void shake(float amplitude, float seconds);
    /// The camera's offset from the rig's pose now (zero when no shake runs).
    [[nodiscard]] Vector3 shakeOffset() const;

    void onEnable() override;
    void onDisable() override;

private:
    Vector3 _velocity{0.0f};
    float _shakeAmplitude = 0.0f;
    float _shakeSeconds = 0.0f;
    float _shakeTime = 0.0f;
    bool _hadTarget = false;
    unsigned long _enableSerial = 0;

public:
    ENGINE_REFLECT(FollowCameraRig, "engine.FollowCameraRig", Component, follow, lookAt, followOffset, offsetSpace,
                   rotationOffset, positionSmoothTime, rotationSmoothTime, priority, fieldOfView)
};

}  // namespace engine
