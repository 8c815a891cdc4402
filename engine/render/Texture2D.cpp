/*
 * Converts between 8-bit image files and a float colour array kept bottom row first, flipping the
 * rows both on reading and on writing. Loading does not return null: each failure is logged and
 * answered with the checker from placeholder(). The setters raise the revision counter when they
 * accept a write, which is how a user of the texture can tell that its copy is stale.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

// The clamped members size the array, not the raw arguments, which works because _width and
// _height are declared before _pixels: -5 x 10 gives no pixels at all.
Texture2D::Texture2D(int width, int height, Color fill, std::string name)
    : Object(std::move(name)),
      _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

std::shared_ptr<Texture2D> Texture2D::loadImage(const std::filesystem::path& path) {
    // A header that stbi_info cannot read passes the size test, leaving stbi_load below to report
    // what is wrong.
    int width = 0, height = 0, channels = 0;
    // The header's size is checked before the pixels are decoded: a few bytes may claim gigabytes.
    if (stbi_info(path.string().c_str(), &width, &height, &channels) &&
        (width > kMaxImageSide || height > kMaxImageSide)) {
        Log::error("[Texture2D] Cannot load the image '" + path.string() + "': it claims " + std::to_string(width) +
                   " x " + std::to_string(height) + " pixels, larger than " + std::to_string(kMaxImageSide) +
                   " on a side; drawing a placeholder instead.");
        return placeholder();
    }
    // The last argument asks for four channels whatever the file holds, so the loop below can step
    // by 4 bytes; `channels` gets the file's own count.
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::error("[Texture2D] Cannot load the image '" + path.string() + "': " + stbi_failure_reason() +
                   "; drawing a placeholder instead.");
        return placeholder();
    }
    // A header without a number where the width goes (a PNM one) decodes as no pixels at all.
    if (width < 1 || height < 1) {
        stbi_image_free(data);
        Log::error("[Texture2D] Cannot load the image '" + path.string() + "': it has " + std::to_string(width) +
                   " x " + std::to_string(height) + " pixels; drawing a placeholder instead.");
        return placeholder();
    }
    auto texture = std::make_shared<Texture2D>(width, height, Color::clear(), path.stem().string());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Image files store the top row first; our row 0 is the bottom one.
            const unsigned char* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            texture->_pixels[static_cast<size_t>(y) * width + x] =
                Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
        }
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::placeholder() {
    auto texture = std::make_shared<Texture2D>(8, 8, Color::black(), "Placeholder");
    // Halving the coordinates makes squares of 2 x 2 pixels: (1, 1) gives 0 + 0, magenta, and (2,
    // 1) gives 1 + 0, black.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x / 2 + y / 2) % 2 == 0) texture->setPixel(x, y, Color(1.0f, 0.0f, 1.0f, 1.0f));
    return texture;
}

bool Texture2D::savePng(const std::filesystem::path& path) const {
    std::vector<unsigned char> bytes(static_cast<size_t>(_width) * _height * 4);
    // Clamped first, since a float colour may lie outside 0 to 1: 1.7 becomes 255, and 0.5 rounds
    // from 127.5 to 128.
    auto toByte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const Color& c = _pixels[static_cast<size_t>(y) * _width + x];
            unsigned char* p = bytes.data() + (static_cast<size_t>(_height - 1 - y) * _width + x) * 4;
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(c.a);
        }
    if (_width == 0 || _height == 0 ||
        stbi_write_png(path.string().c_str(), _width, _height, 4, bytes.data(), _width * 4) == 0) {
        Log::error("[Texture2D] Cannot write the PNG '" + path.string() + "'.");
        return false;
    }
    return true;
}

Color Texture2D::getPixel(int x, int y) const {
    if (_pixels.empty()) return Color::clear();
    // Reached only with pixels present; an empty texture would give clamp an upper bound of -1,
    // below its lower one.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::setPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = color;
    ++_revision;
}

void Texture2D::setPixels(std::vector<Color> pixels) {
    if (pixels.size() != _pixels.size()) return;
    _pixels = std::move(pixels);
    ++_revision;
}

}  // namespace engine
