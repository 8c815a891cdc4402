#pragma once
// Things a canvas draws: the graphic base (colour, raycast target), sprites and images.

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
};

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

private:
    Ref<Sprite> _sprite;
    float _fillAmount = 1.0f;

public:
    ENGINE_REFLECT(Image, "engine.Image", Graphic, _sprite, _fillAmount)
};

}  // namespace engine
