#pragma once
// A tween described in a document: what it animates on its own object, from where, to where, for
// how long, with which curve and delay, and whether it plays when the object starts.

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

/// What an authored tween animates. Vector properties read x, y, z of `from` and `to`; alphas
/// read x; the colour reads all four (r, g, b, a).
enum class TweenProperty {
    Position,
    LocalPosition,
    LocalScale,
    LocalEulerAngles,
    CanvasGroupAlpha,
    GraphicAlpha,
    GraphicColor
};

class TweenComponent : public Component {
public:
    TweenProperty property = TweenProperty::LocalPosition;
    /// Used when `useFrom` is set; otherwise the tween starts from the current value.
    Vector4 from{0.0f};
    bool useFrom = false;
    Vector4 to{0.0f};
    float duration = 1.0f;  ///< seconds
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;  ///< seconds
    bool ignoreTimeScale = false;
    bool playOnStart = false;

    /// Starts the tween unless it is already running. Logged and refused when the property's
    /// component (canvas group, graphic) is missing.
    void play();
    /// Stops a running tween and plays again from the start value of the first play (or `from`).
    void restart();
    [[nodiscard]] bool isPlaying() const { return _tween.isActive(); }

    void start() override;

private:
    [[nodiscard]] Vector4 currentValue() const;
    TweenHandle _tween;
    bool _hasStartValue = false;
    Vector4 _startValue{0.0f};

public:
    ENGINE_REFLECT(TweenComponent, "engine.TweenComponent", Component, property, from, useFrom, to, duration, ease,
                   delay, ignoreTimeScale, playOnStart)
};

}  // namespace engine
