#pragma once
// Keeps a UI element (usually a world-space canvas: a health bar, a name label) at a point of the
// world near a target, turned toward a viewer. Placement only; the renderer draws the element.
//
// Runs in lateUpdate, after agents and tweens have moved the target this frame. Facing: the
// element's forward points from the viewer to the element, as the viewer's own view does, so the
// side a canvas shows faces the viewer.
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class WorldAnchor : public Component {
public:
    /// The object followed; none leaves the element where it is.
    Ref<Transform> target;
    /// World-space offset from the target's position (above the head by default).
    Vector3 offset{0.0f, 2.0f, 0.0f};
    /// What the element faces (the main camera's transform, usually); none keeps its rotation.
    Ref<Transform> viewer;
    /// Turns about the vertical axis only, so the element never tilts.
    bool keepUpright = false;

    void lateUpdate() override { place(); }
    /// Places and turns the element now.
    void place();

    ENGINE_REFLECT(WorldAnchor, "engine.WorldAnchor", Component, target, offset, viewer, keepUpright)
};

}  // namespace engine
