#pragma once
// Shrinks an image's rectangle along one axis so that it keeps its sprite's aspect ratio inside
// the space it was given.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Vexlo {

class UIAspectRatioFitter : public engine::Component {
public:
    float textureAspectRatio = 0.0f;
    float rectAspectRatio = 0.0f;

    /// The factor by which the fitted axis was shrunk; (1, 1) before any fit.
    [[nodiscard]] engine::Vector2 exchangeRate() const { return _exchangeRate; }

    void onEnable() override;

private:
    void fit();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Rect _textureRect;
    engine::Vector2 _exchangeRate{1.0f, 1.0f};

public:
    ENGINE_REFLECT(UIAspectRatioFitter, "Vexlo.UIAspectRatioFitter", engine::Component)
};

}  // namespace Vexlo
