#pragma once
// Things a canvas draws: the graphic base (colour, raycast target), sprites and images.

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

/// A region of a texture. Owned by whoever loads it (the asset system, a test); images keep
/// weak references.
class Sprite : public Object {
public:
    Sprite(std::string name, const Rect& textureRect) : Object(std::move(name)), rect(textureRect) {}
    /// Pixels of the texture.
    Rect rect;
    /// The picture the rectangle lies in; null draws the image in its colour alone. Shared with
    /// the other sprites of the same picture.
    std::shared_ptr<const class Texture2D> texture;
    /// Fractions of the rectangle; the centre by default.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    /// Pixels of the rectangle's edges that a sliced image keeps unstretched: left, bottom,
    /// right, top (x, y, z, w). Zero everywhere for sprites that are not sliced.
    Vector4 border{0.0f};
    [[nodiscard]] bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

/// How an image shows: whole, filled part way by its fill amount, or sliced (the sprite's border
/// corners kept at their size, its edges and centre stretched to the rectangle).
enum class ImageType { Simple, Filled, Sliced };
/// Horizontal fills grow from the left (origin 0) or the right (1), vertical ones from the bottom
/// (0) or the top (1); radial ones sweep a full turn starting at the bottom (origin 0), the right
/// (1), the top (2) or the left (3), clockwise by default.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Pointer events stop at graphics that are raycast targets.
    bool raycastTarget = true;

    /// Null when the object has no rect transform.
    [[nodiscard]] RectTransform* rectTransform() const;
    /// The nearest canvas at or above this object, or null.
    [[nodiscard]] Canvas* canvas() const;

    ENGINE_REFLECT(Graphic, "engine.Graphic", Component, color, raycastTarget)
};

class Image : public Graphic {
public:
    [[nodiscard]] Sprite* sprite() const { return _sprite.get(); }
    void setSprite(Sprite* sprite) { _sprite = sprite; }
    /// In [0, 1]; how much of a filled image shows.
    [[nodiscard]] float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount) { _fillAmount = math::clamp01(amount); }
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Sliced images divide the sprite's border by this (2 draws the corners half as large).
    float pixelsPerUnitMultiplier = 1.0f;

private:
    Ref<Sprite> _sprite;
    float _fillAmount = 1.0f;

public:
    ENGINE_REFLECT(Image, "engine.Image", Graphic, _sprite, _fillAmount, type, fillMethod, fillOrigin, fillClockwise,
                   pixelsPerUnitMultiplier)
};

}  // namespace engine
