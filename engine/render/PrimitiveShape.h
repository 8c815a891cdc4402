#pragma once
// Gives its object a primitive mesh and a plain colour, so documents can author simple shapes
// (boxes, capsules, cylinders) until they can reference meshes and materials themselves. The
// mesh is shared by every holder of the same shape and the material by every holder of the same
// colour; a renderer's own material() still copies before a change.

#include "engine/reflect/Reflect.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Component.h"

namespace engine {

class PrimitiveShape : public Component {
public:
    PrimitiveType shape = PrimitiveType::Cube;
    Color color = Color::white();

    /// Adds the mesh holder and the renderer when missing and fills them.
    void awake() override;

    ENGINE_REFLECT(PrimitiveShape, "engine.PrimitiveShape", engine::Component, shape, color)
};

}  // namespace engine
