#pragma once
// A material: for now the colour, alpha included, that the mesh is drawn with.

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string name = "Default-Material", Color color = Color::white())
        : Object(std::move(name)), _color(color) {}
    [[nodiscard]] const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }

private:
    Color _color;
};

}  // namespace engine
