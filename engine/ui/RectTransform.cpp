#include "engine/ui/RectTransform.h"

#include "engine/reflect/ReflectDefine.h"

namespace engine {

namespace {
Vector2 xy(const Vector3& v) { return {v.x, v.y}; }
}  // namespace

Rect RectTransform::parentRect() const {
    if (auto* parentRect = dynamic_cast<const RectTransform*>(parent())) return parentRect->rect();
    return {};
}

Rect RectTransform::rect() const { return rectIn(parentRect()); }

Rect RectTransform::rectIn(const Rect& outer) const {
    const Vector2 size = outer.size() * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::computeReference() const { return referenceIn(parentRect()); }

Vector2 RectTransform::referenceIn(const Rect& outer) const {
    const Vector2 anchorPoint = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return Vector2(outer.x, outer.y) + outer.size() * anchorPoint;
}

Vector2 RectTransform::reference() const {
    // A first use or a new parent: the local position stays, the reference is taken afresh.
    if (!_placed || _referenceParent != parent()) {
        _reference = computeReference();
        _referenceParent = parent();
        _placed = true;
    }
    return _reference;
}

Vector2 RectTransform::anchoredPosition() const { return xy(localPosition()) - reference(); }

void RectTransform::setAnchoredPosition(const Vector2& value) {
    const Vector2 at = reference() + value;
    setLocalPosition({at.x, at.y, localPosition().z});
}

void RectTransform::placeAgain(const Vector2& anchored) { placeIn(parentRect(), anchored); }

void RectTransform::placeIn(const Rect& outer, const Vector2& anchored) {
    _reference = referenceIn(outer);
    _referenceParent = parent();
    _placed = true;
    setAnchoredPosition(anchored);
    // Top down, each child in the rectangle just computed: asking each for its parent's rectangle
    // would compute every rectangle up to the canvas again. By index rather than through
    // children(): this runs for every canvas each frame, and a copied child list would be a heap
    // allocation per placed rect.
    const Rect own = rectIn(outer);
    for (size_t i = 0; i < childCount(); ++i)
        if (auto* rectChild = dynamic_cast<RectTransform*>(getChild(i)))
            rectChild->placeIn(own, rectChild->anchoredPosition());
}

void RectTransform::forceUpdateLayout() { placeAgain(anchoredPosition()); }

template <class F>
void RectTransform::changeRect(F&& change) {
    const Vector2 anchored = anchoredPosition();
    change();
    placeAgain(anchored);
}

void RectTransform::setAnchorMin(const Vector2& value) {
    changeRect([&] { _anchorMin = value; });
}
void RectTransform::setAnchorMax(const Vector2& value) {
    changeRect([&] { _anchorMax = value; });
}
void RectTransform::setAnchors(const Vector2& min, const Vector2& max) {
    changeRect([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::setPivot(const Vector2& value) {
    changeRect([&] { _pivot = value; });
}
void RectTransform::setSizeDelta(const Vector2& value) {
    changeRect([&] { _sizeDelta = value; });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot); }

void RectTransform::setOffsetMin(const Vector2& value) {
    const Vector2 shift = value - offsetMin();
    const Vector2 anchored = anchoredPosition() + shift * (Vector2(1.0f) - _pivot);
    changeRect([&] { _sizeDelta -= shift; });
    placeAgain(anchored);
}

void RectTransform::setOffsetMax(const Vector2& value) {
    const Vector2 shift = value - offsetMax();
    const Vector2 anchored = anchoredPosition() + shift * _pivot;
    changeRect([&] { _sizeDelta += shift; });
    placeAgain(anchored);
}

bool RectTransform::containsWorldPoint(const Vector2& worldPoint) const {
    const Vector3 local = inverseTransformPoint({worldPoint.x, worldPoint.y, 0.0f});
    const Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::RectTransform)
