/*
 * Turns a shape component's settings into a mesh and a material on its object when it awakes. Both
 * come from a cache that the current engine holds as a service: meshes are looked up by shape
 * type, materials by colour and pattern, and each is built on first request. Patterned materials
 * get a texture drawn here pixel by pixel. Because the results are shared, changing one directly
 * affects each shape that uses it.
 */
#include "engine/render/PrimitiveShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

constexpr int kCheckerCellPixels = 8;
constexpr int kWindowPixels = 64;  // edge of a window texture
/// The face's edge band of a window texture, a shade darker: it outlines a building's box.
constexpr float kFrameShade = 0.8f;

// Only the colour channels are scaled; alpha is forced to 1.
Color shaded(const Color& c, float factor) { return Color(c.r * factor, c.g * factor, c.b * factor, 1.0f); }

using MaterialKey = std::tuple<float, float, float, float, int, float, float, float, float>;

/// Meshes and materials shared by the shapes of one engine.
struct PrimitiveShapeCache {
    // Indexed by the enum's value; at() throws for a value beyond the sixth slot.
    std::array<std::shared_ptr<Mesh>, 6> meshes;
    std::map<MaterialKey, std::shared_ptr<Material>> materials;

    const std::shared_ptr<Mesh>& mesh(PrimitiveType type) {
        auto& mesh = meshes.at(static_cast<size_t>(type));
        if (!mesh) mesh = Primitives::createMesh(type);
        return mesh;
    }
    const std::shared_ptr<Material>& material(const PrimitiveShape& shape) {
        const Color& c = shape.color;
        const Color& p = shape.patternColor;
        const bool plain = shape.pattern == ShapePattern::Plain;
        // A plain shape zeroes the pattern fields, so shapes that differ only in settings they do
        // not use still share one material.
        const MaterialKey key{c.r, c.g, c.b, c.a, static_cast<int>(shape.pattern), plain ? 0.0f : p.r,
                              plain ? 0.0f : p.g, plain ? 0.0f : p.b, plain ? 0.0f : shape.patternTiles};
        // Inserts a null entry for a new key. The reference stays valid as the map grows, since
        // map nodes do not move.
        auto& material = materials[key];
        if (material) return material;
        if (plain) {
            material = std::make_shared<Material>("Shape-Material", c);
        } else {
            // The texture holds both colours; the material keeps the alpha, which fading changes.
            material = std::make_shared<Material>("Shape-Material", Color(1.0f, 1.0f, 1.0f, c.a));
            material->setMainTexture(PrimitiveShape::patternTexture(shape.pattern, c, p, shape.patternTiles));
        }
        return material;
    }
};

}  // namespace

std::shared_ptr<Texture2D> PrimitiveShape::patternTexture(ShapePattern pattern, const Color& base, const Color& shade,
                                                          float tiles) {
    const Color ground(base.r, base.g, base.b, 1.0f);
    const Color mark(shade.r, shade.g, shade.b, 1.0f);
    // Rounded to a whole count of at least 1, so 0.2 gives one cell; the cap of 256 limits a
    // checker texture to 2048 pixels a side.
    const int cells = std::clamp(static_cast<int>(std::lround(tiles)), 1, 256);
    if (pattern == ShapePattern::Checker) {
        const int size = cells * kCheckerCellPixels;
        auto texture = std::make_shared<Texture2D>(size, size, ground, "Checker");
        // The parity of column plus row picks the colour: pixel (8, 0) is in cell (1, 0), sum 1,
        // and is marked, while (8, 8) has sum 2 and keeps the ground.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if ((x / kCheckerCellPixels + y / kCheckerCellPixels) % 2 == 1) texture->setPixel(x, y, mark);
        return texture;
    }
    if (pattern == ShapePattern::Windows) {
        const int size = kWindowPixels;
        auto texture = std::make_shared<Texture2D>(size, size, ground, "Windows");
        // The image keeps its 64 pixels whatever the count, so more cells mean smaller windows; 4
        // cells are 16 pixels each.
        const float cell = static_cast<float>(size) / static_cast<float>(cells);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance to the nearest border; the outer two pixels become the frame, even
                // where a window would fall.
                const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
                // Windows in the middle of each cell, a little over half its width and height.
                const float u = std::fmod(static_cast<float>(x) + 0.5f, cell) / cell;
                const float v = std::fmod(static_cast<float>(y) + 0.5f, cell) / cell;
                // In a 16-pixel cell this marks x 4 to 11 and y 5 to 12, measured at pixel
                // centres.
                const bool window = u > 0.25f && u < 0.75f && v > 0.3f && v < 0.8f;
                if (edge < 2)
                    texture->setPixel(x, y, shaded(ground, kFrameShade));
                else if (window)
                    texture->setPixel(x, y, mark);
            }
        return texture;
    }
    // Any other pattern, Plain included, has no texture.
    return nullptr;
}

// Components already on the object are reused, but their mesh and material are replaced by the
// cached ones.
void PrimitiveShape::awake() {
    auto& cache = Engine::current().service<PrimitiveShapeCache>();
    SceneObject& object = sceneObject();
    MeshFilter* filter = object.getComponent<MeshFilter>();
    if (!filter) filter = &object.addComponent<MeshFilter>();
    MeshRenderer* renderer = object.getComponent<MeshRenderer>();
    if (!renderer) renderer = &object.addComponent<MeshRenderer>();
    filter->setSharedMesh(cache.mesh(shape));
    renderer->setSharedMaterial(cache.material(*this));
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::PrimitiveShape)
