#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int width, int height, Color fill, std::string name)
    : Object(std::move(name)),
      _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

Color Texture2D::getPixel(int x, int y) const {
    if (_pixels.empty()) return Color::clear();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::setPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = color;
}

}  // namespace engine
