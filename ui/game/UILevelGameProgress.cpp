/*
 * Keeps a target fill and moves the displayed fill toward it each frame, turning the result into a
 * right-edge offset.
 */
#include "ui/game/UILevelGameProgress.h"

#include <algorithm>
#include <limits>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"

void UILevelGameProgress::start() {
    if (_progressBarRectTransform) _size = _progressBarRectTransform->rect().size();
    _animatedRatioValue = 0.0f;
}

void UILevelGameProgress::update(float fillRatio) {
    _ratio = fillRatio;
    // Zero and negative fills disable the image.
    if (_progressBar) _progressBar->setEnabled(fillRatio > std::numeric_limits<float>::denorm_min());
}

void UILevelGameProgress::update() {
    // The cap stops a rise at the target and makes a lower target take effect immediately.
    _animatedRatioValue = std::min(_animatedRatioValue + engine::Time::deltaTime() * _progressAnimateSpeed, _ratio);
    if (!_progressBarRectTransform) return;
    engine::RectTransform& bar = *_progressBarRectTransform;
    // This is the width spanned by the anchors. At 300 wide and a fill of 0.25, the right edge
    // moves in by 225.
    const float anchoredWidth = bar.rect().width - bar.sizeDelta().x;
    const engine::Vector2 offset = bar.offsetMax();
    bar.setOffsetMax({-anchoredWidth * (1.0f - _animatedRatioValue), offset.y});
}

ENGINE_REFLECT_DEFINE(UILevelGameProgress)
