#pragma once
// A texture held in memory as float colours (height maps, sprites, read-back pictures). The
// renderer uploads it when it is drawn and again after each change.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Texture2D : public Object {
public:
    /// A width x height texture, every pixel `fill`. Negative sizes count as 0.
    Texture2D(int width, int height, Color fill = Color::clear(), std::string name = {});

    /// The widest and tallest image read from a file.
    static constexpr int kMaxImageSide = 4096;
    /// Reads a PNG (or another image stb_image knows). A missing or broken file logs an error
    /// naming it and gives the visible placeholder instead, so the game goes on.
    static std::shared_ptr<Texture2D> loadImage(const std::filesystem::path& path);
    /// An 8 x 8 magenta and black checker that stands in for a texture that failed to load.
    static std::shared_ptr<Texture2D> placeholder();
    /// Writes the texture as a PNG (top row first, as image files are). False, with the
    /// reason logged, when the file cannot be written.
    [[nodiscard]] bool savePng(const std::filesystem::path& path) const;

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    /// Row 0 is the bottom row. Coordinates outside the texture are clamped to its edge;
    /// an empty texture reads as clear.
    [[nodiscard]] Color getPixel(int x, int y) const;
    /// Ignored outside the texture.
    void setPixel(int x, int y, const Color& color);
    /// Row by row from the bottom; width x height entries.
    [[nodiscard]] const std::vector<Color>& getPixels() const { return _pixels; }
    /// Replaces every pixel; ignored unless `pixels` has width x height entries.
    void setPixels(std::vector<Color> pixels);
    /// Grows with every change of the pixels.
    [[nodiscard]] unsigned revision() const { return _revision; }

private:
    int _width;
    int _height;
    std::vector<Color> _pixels;
    unsigned _revision = 0;
};

}  // namespace engine
