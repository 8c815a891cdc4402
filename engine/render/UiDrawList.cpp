/*
 * Turns canvases and particle effects into one flat triangle list plus batches, each a run of
 * consecutive vertices drawn with the same kind and texture. A canvas is walked depth first, an
 * object's own components before its children, so a child's triangles follow its parent's. Each
 * piece picks its batch with use() and then appends triangles, which count into the last batch;
 * that order must be kept. Positions are already in world space, so canvases and sparks can share
 * the list. Everything piles up until clear().
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSparksPerBurst = 12;
constexpr int kFlashSegments = 16;
/// Share of a flash's radius that is solid white; the rest fades out to the rim.
constexpr float kFlashCore = 0.45f;

Vector3 toWorld(const Matrix4& m, float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); }

/// The point where the ray from the centre at `angle` leaves the half-size box.
Vector2 boxEdge(float angle, float halfWidth, float halfHeight) {
    // The nearer of the two side crossings wins: with half sizes 50 and 20, a 45 degree ray meets
    // the side at 70.7 and the top at 28.3, giving (20, 20). For a ray parallel to a side, 1e30
    // keeps that side from being the minimum.
    const float c = std::cos(angle), s = std::sin(angle);
    const float tx = std::abs(c) > 1e-6f ? halfWidth / std::abs(c) : 1e30f;
    const float ty = std::abs(s) > 1e-6f ? halfHeight / std::abs(s) : 1e30f;
    const float t = std::min(tx, ty);
    return {c * t, s * t};
}

}  // namespace

void UiDrawList::clear() {
    _vertices.clear();
    _batches.clear();
}

// Compares with the last batch only, so textures in the order A, B, A make three batches and the
// drawing order is kept. The batch holds a bare pointer: the texture has to live until the list
// has been drawn.
void UiDrawList::use(UiBatchKind kind, const Texture2D* texture) {
    if (!_batches.empty() && _batches.back().kind == kind && _batches.back().texture == texture) return;
    _batches.push_back(UiBatch{kind, texture, _vertices.size(), 0});
}

void UiDrawList::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _batches.back().vertexCount += 3;
}

// Corners in the order lower left, upper left, upper right, lower right.
void UiDrawList::quad(const Vector3 (&corners)[4], const Rect& uv, const Color& color) {
    const UiVertex ll{corners[0], {uv.x, uv.y}, color}, ul{corners[1], {uv.x, uv.yMax()}, color};
    const UiVertex ur{corners[2], {uv.xMax(), uv.yMax()}, color}, lr{corners[3], {uv.xMax(), uv.y}, color};
    triangle(ll, ul, ur);
    triangle(ll, ur, lr);
}

void UiDrawList::addCanvas(const Canvas& canvas, GlyphAtlas& atlas) { addTree(canvas.sceneObject(), canvas, atlas); }

void UiDrawList::addTree(const SceneObject& object, const Canvas& owner, GlyphAtlas& atlas) {
    if (!object.activeInHierarchy()) return;
    // The owner itself may override sorting, so it is told apart from nested canvases by address.
    // A nested canvas without overrideSorting is walked as part of its owner.
    if (const auto* nested = object.getComponent<Canvas>(); nested && nested != &owner && nested->overrideSorting) return;
    const float alpha = CanvasGroup::effectiveAlpha(object);
    for (size_t i = 0; i < object.componentCount(); ++i) {
        const Component* component = object.componentAt(i);
        if (!component || !component->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component)) addImage(*image, alpha);
        if (const auto* text = dynamic_cast<const Text*>(component)) addText(*text, alpha, atlas);
    }
    for (size_t i = 0; i < object.childCount(); ++i) addTree(*object.childAt(i), owner, atlas);
}

void UiDrawList::addImage(const Image& image, float alpha) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = image.color;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    const Rect r = rt->rect();
    const Matrix4 m = rt->localToWorldMatrix();

    const Sprite* sprite = image.sprite();
    // Without a usable texture the image becomes a plain coloured shape; testing the width also
    // keeps the division below from being by zero.
    const Texture2D* texture = sprite && sprite->texture && sprite->texture->width() > 0 ? sprite->texture.get() : nullptr;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (texture) {
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // Pixels become shares of the texture: a sprite at x 32, 32 wide, in a picture 128 wide
        // gets uv.x 0.25 and uv.width 0.25.
        uv = Rect{sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
    }
    use(texture ? UiBatchKind::Texture : UiBatchKind::Solid, texture);
    // Local point and its texture coordinate.
    auto vertex = [&](float x, float y) {
        // The coordinate follows the point's place in the whole rectangle, so a part-filled image
        // shows a cropped picture, not a squeezed one.
        const float u = r.width > 0 ? (x - r.x) / r.width : 0.0f, v = r.height > 0 ? (y - r.y) / r.height : 0.0f;
        return UiVertex{toWorld(m, x, y), {uv.x + u * uv.width, uv.y + v * uv.height}, color};
    };
    auto box = [&](float x0, float y0, float x1, float y1) {
        const UiVertex ll = vertex(x0, y0), ul = vertex(x0, y1), ur = vertex(x1, y1), lr = vertex(x1, y0);
        triangle(ll, ul, ur);
        triangle(ll, ur, lr);
    };

    const float fill = image.fillAmount();
    if (image.type == ImageType::Sliced && texture && sprite->hasBorder()) {
        addSlices(r, m, *sprite, uv, color, std::max(image.pixelsPerUnitMultiplier, 1e-3f));
    } else if (image.type == ImageType::Simple || image.type == ImageType::Sliced) {
        box(r.x, r.y, r.xMax(), r.yMax());
    } else if (image.fillMethod == FillMethod::Horizontal) {
        if (fill <= 0.0f) return;
        // Origin 1 fills from the right: 0.25 of a rectangle from 0 to 200 covers 150 to 200
        // there, and 0 to 50 otherwise.
        if (image.fillOrigin == 1) box(r.xMax() - r.width * fill, r.y, r.xMax(), r.yMax());
        else box(r.x, r.y, r.x + r.width * fill, r.yMax());
    } else if (image.fillMethod == FillMethod::Vertical) {
        if (fill <= 0.0f) return;
        if (image.fillOrigin == 1) box(r.x, r.yMax() - r.height * fill, r.xMax(), r.yMax());
        else box(r.x, r.y, r.xMax(), r.y + r.height * fill);
    } else {
        if (fill <= 0.0f) return;
        // A fan from the centre; the rectangle's corners that the sweep passes are fan points
        // too, so the filled part keeps the rectangle's straight edges.
        const float startAngles[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
        // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped to
        // these.
        const float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
        const float turn = image.fillClockwise ? -1.0f : 1.0f;
        const float sweep = fill * 2.0f * kPi;
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        std::vector<float> offsets{0.0f, sweep};
        // At a quarter fill of a square from the bottom, counter-clockwise, the sweep is 90
        // degrees. The lower right corner lies 45 degrees on and is kept, the next at 135 is not,
        // so the offsets 0, 45 and 90 make two triangles.
        for (const Vector2 corner : {Vector2(hw, hh), Vector2(-hw, hh), Vector2(-hw, -hh), Vector2(hw, -hh)}) {
            float offset = std::fmod((std::atan2(corner.y, corner.x) - start) * turn, 2.0f * kPi);
            // fmod keeps the sign of its input, so offsets behind the start are brought into 0 to
            // 2 pi, where they can be compared with the sweep.
            if (offset < 0.0f) offset += 2.0f * kPi;
            if (offset > 0.0f && offset < sweep) offsets.push_back(offset);
        }
        std::sort(offsets.begin(), offsets.end());
        const Vector2 c = r.center();
        const UiVertex centre = vertex(c.x, c.y);
        for (size_t i = 0; i + 1 < offsets.size(); ++i) {
            const Vector2 a = c + boxEdge(start + turn * offsets[i], hw, hh);
            const Vector2 b = c + boxEdge(start + turn * offsets[i + 1], hw, hh);
            triangle(centre, vertex(a.x, a.y), vertex(b.x, b.y));
        }
    }
}

// Nine pieces: the corners at the border's size, the edges stretched one way, the centre both.
// Borders wider or taller than the rectangle shrink in proportion, so the corners still meet.
void UiDrawList::addSlices(const Rect& r, const Matrix4& m, const Sprite& sprite, const Rect& uv, const Color& color,
                           float pixelsPerUnitMultiplier) {
    float left = sprite.border.x / pixelsPerUnitMultiplier, bottom = sprite.border.y / pixelsPerUnitMultiplier;
    float right = sprite.border.z / pixelsPerUnitMultiplier, top = sprite.border.w / pixelsPerUnitMultiplier;
    if (left + right > r.width && left + right > 0.0f) {
        // A border of 20 and 40 in a width of 30 gives k = 0.5, hence 10 and 20; the middle column
        // is left with no width and skipped below.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    const float du = uv.width / std::max(sprite.rect.width, 1.0f), dv = uv.height / std::max(sprite.rect.height, 1.0f);
    // Texture cuts use the full border even when the drawn one has shrunk, so a corner's picture
    // is scaled down, not cropped.
    const float us[4] = {uv.x, uv.x + sprite.border.x * du, uv.xMax() - sprite.border.z * du, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + sprite.border.y * dv, uv.yMax() - sprite.border.w * dv, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            const Vector3 corners[4] = {toWorld(m, xs[column], ys[row]), toWorld(m, xs[column], ys[row + 1]),
                                        toWorld(m, xs[column + 1], ys[row + 1]), toWorld(m, xs[column + 1], ys[row])};
            quad(corners, Rect{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color);
        }
    }
}

void UiDrawList::addText(const Text& text, float alpha, GlyphAtlas& atlas) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    Color color = text.color;
    color.a *= alpha;
    // A label whose own colour is transparent ends here, outline included.
    if (color.a <= 0.0f) return;
    const Rect r = rt->rect();
    const Matrix4 m = rt->localToWorldMatrix();
    const int size = std::max(1, text.drawnFontSize());
    // Drawn at the pixel size it shows at on screen (scaled overlay canvases), so it stays sharp.
    const float pixelsPerUnit = std::max(1.0f, glm::length(Vector3(m[0])));
    // Size 20 at a scale of 1.5 is rasterised at 30, and k = 0.667 takes glyph measures back to
    // local units. Past the cap of 256 glyphs are enlarged instead: size 200 at a scale of 2 gives
    // k = 0.78.
    const int rasterSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)), 1, 256);
    const float k = static_cast<float>(size) / static_cast<float>(rasterSize);

    // Lines as the label breaks them (line breaks and word wrap) at the size it is drawn at.
    std::vector<std::u32string> lines;
    for (const std::string& line : text.lines(size)) lines.push_back(GlyphAtlas::decodeUtf8(line));
    const FontStyle style = text.fontStyle;
    const float lineHeight = FontLibrary::lineHeight(rasterSize, style) * k;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Reads the alignment as a 3 x 3 grid, top row first and left column first, so the enum's
    // numbering must keep that order: 5 gives column 2 and row 1, right and middle.
    const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    // The top edge of the first line. Two lines of 20 in a rectangle from 0 to 100 start at 100,
    // 70 or 40 for top, middle and bottom.
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockHeight * 0.5f : r.y + blockHeight;

    use(UiBatchKind::Glyphs, nullptr);
    auto drawLines = [&](const Vector2& offset, const Color& tint) {
        for (size_t i = 0; i < lines.size(); ++i) {
            // Centred and right-aligned lines need their width before the first glyph is placed;
            // glyphs the atlas does not give are left out here as in the drawing loop, so both
            // agree.
            float width = 0.0f;
            for (char32_t c : lines[i])
                if (const GlyphAtlas::Glyph* g = atlas.glyph(c, rasterSize, style)) width += g->advance * k;
            float x = offset.x + (column == 0 ? r.x : column == 1 ? r.center().x - width * 0.5f : r.xMax() - width);
            const float lineTop = offset.y + top - lineHeight * static_cast<float>(i);
            for (char32_t c : lines[i]) {
                const GlyphAtlas::Glyph* g = atlas.glyph(c, rasterSize, style);
                if (!g) continue;
                if (g->size.x > 0.0f) {
                    const float bottom = lineTop - g->size.y * k;
                    const float right = x + g->size.x * k;
                    const Vector3 corners[4] = {toWorld(m, x, bottom), toWorld(m, x, lineTop), toWorld(m, right, lineTop),
                                                toWorld(m, right, bottom)};
                    quad(corners, g->uv, tint);
                }
                x += g->advance * k;
            }
        }
    };
    // The outline is the text drawn in the outline colour at eight offsets around it, under the
    // text itself.
    if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
        Color rim = text.outlineColor;
        rim.a *= alpha;
        // 0.7071 is about 1 / sqrt(2), so the diagonal copies lie as far out as the straight ones:
        // width 2 gives 1.41 each way.
        const float w = text.outlineWidth, d = w * 0.7071f;
        for (const Vector2 offset : {Vector2(w, 0), Vector2(-w, 0), Vector2(0, w), Vector2(0, -w), Vector2(d, d),
                                     Vector2(-d, d), Vector2(d, -d), Vector2(-d, -d)})
            drawLines(offset, rim);
    }
    drawLines(Vector2(0.0f), color);
}

void UiDrawList::addSparks(const ParticleEffect& effect, const Vector3& eye, const Vector3& cameraRight,
                           const Vector3& cameraUp) {
    if (!effect.isPlaying() || !effect.isActiveAndEnabled()) return;
    const float duration = std::max(effect.duration, 0.01f);
    float t = effect.time();
    // A looping effect wraps to the start of its duration; one that does not loop shows nothing
    // once it is over.
    if (effect.loop) t = std::fmod(t, duration);
    if (t >= duration) return;
    const float u = t / duration;
    const Vector3 origin = effect.transform().position();
    // Sparks shoot out fast and slow down: half way through they have covered 0.75 of the radius.
    const float reach = effect.radius * (1.0f - (1.0f - u) * (1.0f - u));
    const float half = 0.5f * effect.radius * 0.2f * (1.0f - 0.6f * u);
    Color color = effect.color;
    color.a *= 1.0f - u;
    use(UiBatchKind::Solid, nullptr);
    if (const float flash = effect.flashStrength(); flash > 0.0f) {
        // As far towards the eye as the flash is wide (never past the eye).
        const Vector3 toEye = eye - origin;
        const float distance = glm::length(toEye);
        const Vector3 centre =
            distance > 0.0f ? origin + toEye * (std::min(effect.flashRadius, distance * 0.5f) / distance) : origin;
        // The disc grows as it fades, from 0.7 of flashRadius at strength 1 towards all of it near
        // 0; it joins the solid batch opened above.
        addFlash(centre, effect.flashRadius * (0.7f + 0.3f * (1.0f - flash)), flash, cameraRight, cameraUp);
    }
    // Each direction depends on i alone, so a spark keeps its line from frame to frame without
    // stored state.
    for (int i = 0; i < kSparksPerBurst; ++i) {
        // Spread over a sphere by the golden angle, leaning upwards like a burst from the ground.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kSparksPerBurst;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y)), phi = static_cast<float>(i) * 2.39996323f;
        // Mapping y to 0.5 y + 0.5 turns -0.92 to 0.92 into 0.04 to 0.96, so no spark flies
        // downwards.
        const Vector3 direction = math::normalized(Vector3(ring * std::cos(phi), y * 0.5f + 0.5f, ring * std::sin(phi)));
        const Vector3 p = origin + direction * reach;
        const Vector3 right = cameraRight * half, up = cameraUp * half;
        const Vector3 corners[4] = {p - right - up, p - right + up, p + right + up, p + right - up};
        quad(corners, Rect{0, 0, 1, 1}, color);
    }
}

void UiDrawList::addFlash(const Vector3& centre, float radius, float strength, const Vector3& cameraRight,
                          const Vector3& cameraUp) {
    // A white disc facing the camera: a solid core and a ring that fades to nothing at the rim.
    const Color core(1.0f, 1.0f, 1.0f, strength), rim(1.0f, 1.0f, 1.0f, 0.0f);
    const UiVertex middle{centre, {0.5f, 0.5f}, core};
    auto at = [&](int i, float share) {
        // At i = 16 the angle is a full turn, which closes the disc on its first point.
        const float a = static_cast<float>(i) * 6.2831853f / kFlashSegments;
        return centre + (cameraRight * std::cos(a) + cameraUp * std::sin(a)) * (radius * share);
    };
    for (int i = 0; i < kFlashSegments; ++i) {
        const UiVertex inner0{at(i, kFlashCore), {0.5f, 0.5f}, core}, inner1{at(i + 1, kFlashCore), {0.5f, 0.5f}, core};
        const UiVertex outer0{at(i, 1.0f), {0.5f, 0.5f}, rim}, outer1{at(i + 1, 1.0f), {0.5f, 0.5f}, rim};
        triangle(middle, inner0, inner1);
        triangle(inner0, outer0, outer1);
        triangle(inner0, outer1, inner1);
    }
}

}  // namespace engine
