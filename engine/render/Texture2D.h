#pragma once
// A texture held in memory as float colours (height maps, read-back pictures).

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Texture2D : public Object {
public:
    /// A width x height texture, every pixel `fill`. Negative sizes count as 0.
    Texture2D(int width, int height, Color fill = Color::clear(), std::string name = {});

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    /// Row 0 is the bottom row. Coordinates outside the texture are clamped to its edge;
    /// an empty texture reads as clear.
    [[nodiscard]] Color getPixel(int x, int y) const;
    /// Ignored outside the texture.
    void setPixel(int x, int y, const Color& color);
    /// Row by row from the bottom; width x height entries.
    [[nodiscard]] const std::vector<Color>& getPixels() const { return _pixels; }

private:
    int _width;
    int _height;
    std::vector<Color> _pixels;
};

}  // namespace engine
