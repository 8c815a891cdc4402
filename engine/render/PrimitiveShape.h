#pragma once
// Gives its object a primitive mesh and a plain colour, so documents can author simple shapes
// (boxes, capsules, cylinders) until they can reference meshes and materials themselves. The
// mesh is shared by every holder of the same shape and the material by every holder of the same
// colour and pattern; a renderer's own material() still copies before a change.
//
// A pattern paints every face of the shape with a texture made here: a checker of `patternTiles`
// cells across a face (a tiled floor), or a grid of `patternTiles` windows with a frame (a
// building's walls), in `patternColor` over `color`.

#include "engine/reflect/Reflect.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ShapePattern { Plain = 0, Checker = 1, Windows = 2 };

class PrimitiveShape : public Component {
public:
    PrimitiveType shape = PrimitiveType::Cube;
    Color color = Color::white();
    ShapePattern pattern = ShapePattern::Plain;
    Color patternColor = Color::white();
    /// Cells (checker) or windows (windows) across one face.
    float patternTiles = 1.0f;

    /// Adds the mesh holder and the renderer when missing and fills them.
    void awake() override;

    /// The opaque texture a pattern paints with, in `base` and `shade`; the shape's material is
    /// white with the shape's alpha. Plain has none.
    static std::shared_ptr<Texture2D> patternTexture(ShapePattern pattern, const Color& base, const Color& shade,
                                                     float tiles);

    ENGINE_REFLECT(PrimitiveShape, "engine.PrimitiveShape", engine::Component, shape, color, pattern, patternColor,
                   patternTiles)
};

}  // namespace engine
