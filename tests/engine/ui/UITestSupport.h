#pragma once
// Builds small UI trees for the UI tests.

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

inline engine::RectTransform& rectOf(engine::SceneObject& object) {
    return dynamic_cast<engine::RectTransform&>(object.transform());
}

/// A root overlay canvas covering the screen.
inline engine::Canvas& makeCanvas(const std::string& name, int sortingOrder = 0) {
    auto& object = engine::SceneObject::create<engine::RectTransform>(name);
    auto& canvas = object.addComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.updateLayout();
    return canvas;
}

/// A child rectangle with the given anchors, pivot, anchored position and size delta.
inline engine::RectTransform& makeRect(const std::string& name, engine::Transform& parent,
                                       engine::Vector2 anchorMin = engine::Vector2(0.5f),
                                       engine::Vector2 anchorMax = engine::Vector2(0.5f),
                                       engine::Vector2 sizeDelta = engine::Vector2(100.0f),
                                       engine::Vector2 anchoredPosition = engine::Vector2(0.0f),
                                       engine::Vector2 pivot = engine::Vector2(0.5f)) {
    auto& rect = rectOf(engine::SceneObject::create<engine::RectTransform>(name, &parent));
    rect.setAnchors(anchorMin, anchorMax);
    rect.setPivot(pivot);
    rect.setSizeDelta(sizeDelta);
    rect.setAnchoredPosition(anchoredPosition);
    return rect;
}

}  // namespace ui_test
