#pragma once
// A material: the colour, alpha included, and an optional texture that the mesh is drawn with.
// A colour alpha below 1 draws the mesh blended (after the opaque ones, back to front).

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string name = "Default-Material", Color color = Color::white())
        : Object(std::move(name)), _color(color) {}
    [[nodiscard]] const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }
    /// Multiplied with the colour; null draws the colour alone.
    [[nodiscard]] const std::shared_ptr<Texture2D>& mainTexture() const { return _mainTexture; }
    void setMainTexture(std::shared_ptr<Texture2D> texture) { _mainTexture = std::move(texture); }
    /// True when the mesh must be blended with what lies behind it.
    [[nodiscard]] bool isTransparent() const { return _color.a < 0.999f; }

private:
    Color _color;
    std::shared_ptr<Texture2D> _mainTexture;
};

}  // namespace engine
