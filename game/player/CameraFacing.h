#pragma once
// Labels above a character (its name) turn toward the main camera the way the health bar does:
// upright, following only the camera's height and depth, so they never turn or tilt with the
// character below them.
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Turns `self` to look at (x of its parent's position, y and z of the camera's position).
void faceCameraUpright(engine::Transform& self, const engine::Transform& camera);

class CameraFacing : public engine::Component {
public:
    void awake() override;
    /// Late in the frame: the character has turned by then (its agent turns it after the
    /// components' updates), so the label's world rotation is the one drawn.
    void lateUpdate() override;

private:
    engine::Ref<engine::Transform> _mainCam;

public:
    ENGINE_REFLECT(CameraFacing, "CameraFacing", engine::Component)
};
