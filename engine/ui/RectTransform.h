#pragma once
// The transform of UI objects: a rectangle placed by anchors in its parent's rectangle.
//
// The anchors (fractions of the parent's rectangle) give a reference region; the size delta is
// added to that region's size and the anchored position is the pivot's offset from the anchor
// reference point. The local position of the transform is what is stored: anchored position =
// local position - anchor reference point, so a tween of the local position moves the rectangle
// as expected. When a rectangle's own anchors, pivot or size change, its children are placed
// again at once keeping their anchored positions; other changes (the screen) take effect at the
// next layout pass (every frame for overlay canvases, or forceUpdateLayout).

#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    [[nodiscard]] Vector2 anchorMin() const { return _anchorMin; }
    void setAnchorMin(const Vector2& value);
    [[nodiscard]] Vector2 anchorMax() const { return _anchorMax; }
    void setAnchorMax(const Vector2& value);
    /// Both anchors at once (one layout pass instead of two).
    void setAnchors(const Vector2& min, const Vector2& max);
    /// Fractions of the own rectangle; (0.5, 0.5) is the centre.
    [[nodiscard]] Vector2 pivot() const { return _pivot; }
    void setPivot(const Vector2& value);
    /// Pixels added to the anchored region's size.
    [[nodiscard]] Vector2 sizeDelta() const { return _sizeDelta; }
    void setSizeDelta(const Vector2& value);

    [[nodiscard]] Vector2 anchoredPosition() const;
    void setAnchoredPosition(const Vector2& value);
    /// Lower-left corner relative to the lower-left anchor.
    [[nodiscard]] Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& value);
    /// Upper-right corner relative to the upper-right anchor.
    [[nodiscard]] Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& value);

    /// The rectangle in local space: its minimum corner is at -pivot * size.
    [[nodiscard]] Rect rect() const;
    /// True when the world point (screen pixels for an overlay canvas) lies inside the rectangle.
    [[nodiscard]] bool containsWorldPoint(const Vector2& worldPoint) const;

    /// Places this rectangle and its descendants again for the current parent rectangle,
    /// keeping their anchored positions.
    void forceUpdateLayout();

private:
    /// The parent's rectangle; a zero rectangle when the parent is not a rect transform.
    [[nodiscard]] Rect parentRect() const;
    [[nodiscard]] Vector2 computeReference() const;
    /// The own rectangle and the anchor reference point inside the parent's rectangle `outer`.
    [[nodiscard]] Rect rectIn(const Rect& outer) const;
    [[nodiscard]] Vector2 referenceIn(const Rect& outer) const;
    /// The anchor reference the local position was last placed against.
    [[nodiscard]] Vector2 reference() const;
    /// Runs `change` on the own rectangle, then places this rectangle and its children again.
    template <class F>
    void changeRect(F&& change);
    void placeAgain(const Vector2& anchored);
    /// Places this rectangle in `outer` (its parent's rectangle) keeping `anchored`, then its
    /// descendants keeping theirs.
    void placeIn(const Rect& outer, const Vector2& anchored);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100.0f};
    mutable Vector2 _reference{0.0f};
    mutable const Transform* _referenceParent = nullptr;
    mutable bool _placed = false;

public:
    // Documents give the local position as "position"; the anchored position follows from it.
    ENGINE_REFLECT(RectTransform, "engine.RectTransform", Transform, _anchorMin, _anchorMax, _pivot, _sizeDelta)
};

}  // namespace engine
