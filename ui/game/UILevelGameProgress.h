#pragma once
// An animated fill bar: the shown fill rises toward the target at a set speed and drops to a
// lower target at once. The bar is pulled in from the right by its upper-right offset.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class UILevelGameProgress : public engine::Component {
public:
    /// Same as update(0).
    void initialize() { update(0.0f); }
    /// Sets the target fill; a fill of 0 hides the bar.
    void update(float fillRatio);

    void start() override;
    /// Per frame: advance the shown fill and pull the bar in.
    void update() override;

    [[nodiscard]] float ratio() const { return _ratio; }
    [[nodiscard]] float animatedRatioValue() const { return _animatedRatioValue; }

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _progressBar;
    engine::Ref<engine::RectTransform> _progressBarRectTransform;
    /// Fill units per second.
    float _progressAnimateSpeed = 0.1f;

private:
    engine::Vector2 _size{0.0f};
    float _ratio = 0.0f;
    float _animatedRatioValue = 0.0f;

public:
    ENGINE_REFLECT(UILevelGameProgress, "UILevelGameProgress", engine::Component, _background, _progressBar,
                   _progressBarRectTransform, _progressAnimateSpeed)
};
