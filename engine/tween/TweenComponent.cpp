/*
 * Plays a tween described by the component's fields on its own scene object. play() checks that
 * the animated component exists, remembers the first start value, creates the matching tween and
 * then applies the shared settings. restart() stops that tween, puts the remembered value back and
 * calls play() again. Values travel as Vector4 whatever the property, and applyValue and
 * currentValue must agree on which elements each property uses.
 */
#include "engine/tween/TweenComponent.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

Vector3 xyz(const Vector4& v) { return {v.x, v.y, v.z}; }
Color rgba(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

/// Applies an authored value to the property (restart goes back to the start this way).
void applyValue(SceneObject& object, TweenProperty property, const Vector4& value) {
    Transform& t = object.transform();
    switch (property) {
        case TweenProperty::Position:
            t.setPosition(xyz(value));
            break;
        case TweenProperty::LocalPosition:
            t.setLocalPosition(xyz(value));
            break;
        case TweenProperty::LocalScale:
            t.setLocalScale(xyz(value));
            break;
        case TweenProperty::LocalEulerAngles:
            t.setLocalEulerAngles(xyz(value));
            break;
        case TweenProperty::CanvasGroupAlpha:
            // A missing component is skipped, since it may have been removed between play() and
            // restart().
            if (auto* g = object.getComponent<CanvasGroup>()) g->alpha = value.x;
            break;
        case TweenProperty::GraphicAlpha:
            if (auto* g = object.getComponent<Graphic>()) g->color.a = value.x;
            break;
        case TweenProperty::GraphicColor:
            if (auto* g = object.getComponent<Graphic>()) g->color = rgba(value);
            break;
    }
}

}  // namespace

// Packs the property the way applyValue unpacks it: an alpha goes into x and unused elements are
// 0.
Vector4 TweenComponent::currentValue() const {
    const Transform& t = transform();
    switch (property) {
        case TweenProperty::Position:
            return Vector4(t.position(), 0.0f);
        case TweenProperty::LocalPosition:
            return Vector4(t.localPosition(), 0.0f);
        case TweenProperty::LocalScale:
            return Vector4(t.localScale(), 0.0f);
        case TweenProperty::LocalEulerAngles:
            return Vector4(t.localEulerAngles(), 0.0f);
        case TweenProperty::CanvasGroupAlpha: {
            auto* g = sceneObject().getComponent<CanvasGroup>();
            return Vector4(g ? g->alpha : 0.0f, 0.0f, 0.0f, 0.0f);
        }
        case TweenProperty::GraphicAlpha: {
            auto* g = sceneObject().getComponent<Graphic>();
            return Vector4(g ? g->color.a : 0.0f, 0.0f, 0.0f, 0.0f);
        }
        case TweenProperty::GraphicColor: {
            auto* g = sceneObject().getComponent<Graphic>();
            return g ? Vector4(g->color.r, g->color.g, g->color.b, g->color.a) : Vector4(0.0f);
        }
    }
    return Vector4(0.0f);
}

void TweenComponent::start() {
    if (playOnStart) play();
}

void TweenComponent::play() {
    // A tween still waiting out its delay counts as active too, so a second call cannot stack
    // another tween on the same property.
    if (_tween.isActive()) return;
    SceneObject& object = sceneObject();
    Transform& t = transform();
    CanvasGroup* group = object.getComponent<CanvasGroup>();
    Graphic* graphic = object.getComponent<Graphic>();
    const bool needsGroup = property == TweenProperty::CanvasGroupAlpha;
    const bool needsGraphic = property == TweenProperty::GraphicAlpha || property == TweenProperty::GraphicColor;
    // This comes before the start value is taken, so a refused play records nothing, and the
    // dereferences of group and graphic below cannot meet null.
    if ((needsGroup && !group) || (needsGraphic && !graphic)) {
        Log::error("[TweenComponent::play] " + object.name() + " has no component for the animated property.");
        return;
    }
    // Kept from the first play only. If x goes from 0 to 10, a second play() without `from` begins
    // at 10, while restart() can still return to 0.
    if (!_hasStartValue) {
        _startValue = useFrom ? from : currentValue();
        _hasStartValue = true;
    }
    switch (property) {
        case TweenProperty::Position:
            _tween = Tweens::move(t, xyz(to), duration);
            break;
        case TweenProperty::LocalPosition:
            _tween = Tweens::moveLocal(t, xyz(to), duration);
            break;
        case TweenProperty::LocalScale:
            _tween = Tweens::scale(t, xyz(to), duration);
            break;
        case TweenProperty::LocalEulerAngles:
            _tween = Tweens::rotateLocal(t, xyz(to), duration);
            break;
        case TweenProperty::CanvasGroupAlpha:
            _tween = Tweens::fade(*group, to.x, duration);
            break;
        case TweenProperty::GraphicAlpha:
            _tween = Tweens::fade(*graphic, to.x, duration);
            break;
        case TweenProperty::GraphicColor:
            _tween = Tweens::color(*graphic, rgba(to), duration);
            break;
    }
    // The tween is given no from value; it reads the current one once its delay is over. Writing
    // `from` now makes it that start value, and also shows it during the delay: with from.x = 0
    // and a delay of 1, an alpha is 0 for that whole second.
    if (useFrom) applyValue(object, property, from);
    // With this component as target, the tween ends without callbacks once the component is
    // destroyed, and killing by target finds it through the component or its scene object.
    _tween.setEase(ease).setDelay(delay).setIgnoreTimeScale(ignoreTimeScale).setTarget(this);
}

void TweenComponent::restart() {
    // Needed because play() returns early while a tween is active. The property stays where it
    // was, and on an empty or finished handle this does nothing.
    _tween.kill();
    // Before the first play there is nothing to go back to, and restart() amounts to play().
    // Otherwise the value must be back in place before play(), since a tween without `from` starts
    // from what it finds.
    if (_hasStartValue) applyValue(sceneObject(), property, _startValue);
    play();
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::TweenComponent)
