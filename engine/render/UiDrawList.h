#pragma once
// Triangles of the UI and of particle sparks, built on the CPU each frame: images (whole, filled
// part way or nine-sliced), text from the glyph atlas, and camera-facing sparks. Neighbouring
// pieces that use the same texture share a batch, so a canvas usually costs one or two draw calls.

#include <cstddef>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Canvas;
class GlyphAtlas;
class Image;
class ParticleEffect;
class SceneObject;
class Sprite;
class Text;
class Texture2D;

struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

enum class UiBatchKind { Solid, Texture, Glyphs };

struct UiBatch {
    UiBatchKind kind = UiBatchKind::Solid;
    /// The sprite's texture for UiBatchKind::Texture.
    const Texture2D* texture = nullptr;
    size_t firstVertex = 0;
    size_t vertexCount = 0;
};

class UiDrawList {
public:
    void clear();

    /// Every enabled image and text label under the canvas, in tree order, with the canvas
    /// groups' alpha. Nested canvases that sort on their own are left to their own call.
    void addCanvas(const Canvas& canvas, GlyphAtlas& atlas);
    void addImage(const Image& image, float alpha);
    void addText(const Text& text, float alpha, GlyphAtlas& atlas);
    /// A playing effect's sparks (and its flash while it lasts), facing the camera at `eye` whose
    /// right and up axes are given. The flash is drawn a little towards the eye, so the body it
    /// strikes does not hide it.
    void addSparks(const ParticleEffect& effect, const Vector3& eye, const Vector3& cameraRight,
                   const Vector3& cameraUp);

    [[nodiscard]] const std::vector<UiVertex>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<UiBatch>& batches() const { return _batches; }

private:
    void addTree(const SceneObject& object, const Canvas& owner, GlyphAtlas& atlas);
    /// Starts a new batch unless the last one draws the same way.
    void use(UiBatchKind kind, const Texture2D* texture);
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void quad(const Vector3 (&corners)[4], const Rect& uv, const Color& color);
    void addFlash(const Vector3& centre, float radius, float strength, const Vector3& cameraRight,
                  const Vector3& cameraUp);
    void addSlices(const Rect& rect, const Matrix4& localToWorld, const Sprite& sprite, const Rect& uv,
                   const Color& color, float pixelsPerUnitMultiplier);

    std::vector<UiVertex> _vertices;
    std::vector<UiBatch> _batches;
};

}  // namespace engine
