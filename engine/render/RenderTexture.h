#pragma once
// A texture that cameras draw into, kept on the graphics device. Its pixels can be read back
// into a Texture2D (pictures, tests, colour measurements).
//
// The device objects are made on first use and need the graphics context that the window (or an
// off-screen context) made current; they are freed with the texture.

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTexture : public Object {
public:
    /// `depthBits` 0 makes no depth buffer (then meshes draw in submission order).
    RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] int depthBits() const { return _depthBits; }

    /// Reads the pixels of `area` (pixels, origin bottom left, clipped to the texture) into a new
    /// texture, then binds again whatever target was bound before. Needs the graphics context.
    [[nodiscard]] std::shared_ptr<Texture2D> readPixels(const Rect& area) const;
    [[nodiscard]] std::shared_ptr<Texture2D> readPixels() const {
        return readPixels(Rect{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)});
    }
    /// Fills the texture with one colour (depth too).
    void clear(const Color& color);

    /// The device framebuffer, made on first use (the renderer binds it).
    [[nodiscard]] unsigned framebuffer();
    /// The device colour texture (the post-processing pass samples it).
    [[nodiscard]] unsigned colorTexture();

private:
    void create();

    int _width;
    int _height;
    int _depthBits;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
};

}  // namespace engine
