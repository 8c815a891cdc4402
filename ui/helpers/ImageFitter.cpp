/*
 * Compares the sprite's proportions with those of the rectangle when the component is enabled, and
 * shrinks whichever axis is too long. onEnable() finds the rectangle and image, and fit() does the
 * arithmetic.
 */
#include "ui/helpers/ImageFitter.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace Vexlo {

namespace {
// Ratios closer than this are left alone.
constexpr float kRatioTolerance = 0.01f;
}  // namespace

void UIAspectRatioFitter::onEnable() {
    _rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    engine::Image* image = nullptr;
    // On a button, the image to fit is its target graphic, which may sit on another object; the
    // rectangle resized is still this one.
    if (auto* button = sceneObject().getComponent<engine::Button>())
        image = dynamic_cast<engine::Image*>(button->targetGraphic.get());
    else
        image = sceneObject().getComponent<engine::Image>();
    if (!image || !image->sprite() || !_rectTransform) {
        engine::Log::warning("[UIAspectRatioFitter::Start] image is not active: " + name());
        return;
    }
    _textureRect = image->sprite()->rect;
    fit();
}

void UIAspectRatioFitter::fit() {
    const engine::Rect rect = _rectTransform->rect();
    // Empty sizes would cause a division by zero below.
    if (_textureRect.width <= 0 || _textureRect.height <= 0 || rect.width <= 0 || rect.height <= 0) return;
    textureAspectRatio = _textureRect.width / _textureRect.height;
    rectAspectRatio = rect.width / rect.height;
    // Also makes enabling again harmless: a fitted rectangle already matches, so it is not shrunk
    // twice.
    if (std::abs(textureAspectRatio - rectAspectRatio) < kRatioTolerance) return;
    engine::Vector2 size = _rectTransform->sizeDelta();
    // A 100 x 200 sprite in a 300 x 300 rectangle has ratio 0.5, so the width becomes 150 and the
    // x rate 0.5. The size delta is reduced by the difference, which works for any anchors.
    if (textureAspectRatio < rectAspectRatio) {
        const float newWidth = rect.height * textureAspectRatio;
        size.x -= rect.width - newWidth;
        _exchangeRate.x = newWidth / rect.width;
    } else {
        const float newHeight = rect.width / textureAspectRatio;
        size.y -= rect.height - newHeight;
        _exchangeRate.y = newHeight / rect.height;
    }
    _rectTransform->setSizeDelta(size);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::UIAspectRatioFitter)
