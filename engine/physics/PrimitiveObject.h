#pragma once
// Scene objects of the primitive shapes, ready to draw and to collide.

#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// A new object named after the shape with a mesh holder, a mesh renderer and a collider that
/// fits it (sphere, capsule, or box; a mesh collider for the plane; a box for the quad).
SceneObject& createPrimitive(PrimitiveType type, Transform* parent = nullptr);

}  // namespace engine
