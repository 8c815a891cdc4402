#include "engine/tween/Tweens.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

template <class T>
TweenHandle tweenOf(Object& target, std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                    float duration) {
    return Tweens::to<T>(std::move(getter), std::move(setter), end, duration).setTarget(&target);
}

/// One axis of a vector property.
TweenHandle axisTween(Transform& t, int axis, float to, float duration, Vector3 (Transform::*get)() const,
                      void (Transform::*set)(const Vector3&)) {
    return tweenOf<float>(
        t, [&t, axis, get] { return (t.*get)()[axis]; },
        [&t, axis, get, set](const float& v) {
            Vector3 p = (t.*get)();
            p[axis] = v;
            (t.*set)(p);
        },
        to, duration);
}

Vector3 localPositionOf(const Transform& t) { return t.localPosition(); }

}  // namespace

TweenHandle Tweens::move(Transform& t, const Vector3& to, float duration) {
    return tweenOf<Vector3>(
        t, [&t] { return t.position(); }, [&t](const Vector3& p) { t.setPosition(p); }, to, duration);
}
TweenHandle Tweens::moveX(Transform& t, float to, float duration) {
    return axisTween(t, 0, to, duration, &Transform::position, &Transform::setPosition);
}
TweenHandle Tweens::moveY(Transform& t, float to, float duration) {
    return axisTween(t, 1, to, duration, &Transform::position, &Transform::setPosition);
}
TweenHandle Tweens::moveZ(Transform& t, float to, float duration) {
    return axisTween(t, 2, to, duration, &Transform::position, &Transform::setPosition);
}

TweenHandle Tweens::moveLocal(Transform& t, const Vector3& to, float duration) {
    return tweenOf<Vector3>(
        t, [&t] { return localPositionOf(t); }, [&t](const Vector3& p) { t.setLocalPosition(p); }, to, duration);
}

namespace {
TweenHandle localAxis(Transform& t, int axis, float to, float duration) {
    return tweenOf<float>(
        t, [&t, axis] { return t.localPosition()[axis]; },
        [&t, axis](const float& v) {
            Vector3 p = t.localPosition();
            p[axis] = v;
            t.setLocalPosition(p);
        },
        to, duration);
}
}  // namespace

TweenHandle Tweens::moveLocalX(Transform& t, float to, float duration) { return localAxis(t, 0, to, duration); }
TweenHandle Tweens::moveLocalY(Transform& t, float to, float duration) { return localAxis(t, 1, to, duration); }
TweenHandle Tweens::moveLocalZ(Transform& t, float to, float duration) { return localAxis(t, 2, to, duration); }

TweenHandle Tweens::scale(Transform& t, const Vector3& to, float duration) {
    return tweenOf<Vector3>(
        t, [&t] { return t.localScale(); }, [&t](const Vector3& s) { t.setLocalScale(s); }, to, duration);
}
TweenHandle Tweens::scale(Transform& t, float to, float duration) { return scale(t, Vector3(to), duration); }

TweenHandle Tweens::rotate(Transform& t, const Vector3& toEulerDegrees, float duration) {
    return tweenOf<Quaternion>(
        t, [&t] { return t.rotation(); }, [&t](const Quaternion& q) { t.setRotation(q); }, math::euler(toEulerDegrees),
        duration);
}
TweenHandle Tweens::rotateLocal(Transform& t, const Vector3& toEulerDegrees, float duration) {
    return tweenOf<Quaternion>(
        t, [&t] { return t.localRotation(); }, [&t](const Quaternion& q) { t.setLocalRotation(q); },
        math::euler(toEulerDegrees), duration);
}

TweenHandle Tweens::fade(CanvasGroup& group, float to, float duration) {
    return tweenOf<float>(
        group, [&group] { return group.alpha; }, [&group](const float& a) { group.alpha = a; }, to, duration);
}
TweenHandle Tweens::fade(Graphic& graphic, float to, float duration) {
    return tweenOf<float>(
        graphic, [&graphic] { return graphic.color.a; }, [&graphic](const float& a) { graphic.color.a = a; }, to,
        duration);
}
TweenHandle Tweens::color(Graphic& graphic, const Color& to, float duration) {
    return tweenOf<Color>(
        graphic, [&graphic] { return graphic.color; }, [&graphic](const Color& c) { graphic.color = c; }, to, duration);
}

TweenHandle Tweens::value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto current = std::make_shared<float>(from);
    return Tweens::to<float>([current] { return *current; },
                             [current, onValue = std::move(onValue)](const float& v) {
                                 *current = v;
                                 if (onValue) onValue(v);
                             },
                             to, duration)
        .setFrom(from);
}

TweenHandle Tweens::jump(Transform& t, const Vector3& to, float height, int count, float duration) {
    auto tween = std::make_shared<JumpTween>([&t] { return t.position(); },
                                             [&t](const Vector3& p) { t.setPosition(p); }, to, height, count);
    tween->duration = duration;
    tween->target = &t;
    return TweenManager::current().add(std::move(tween));
}

TweenHandle Tweens::jumpLocal(Transform& t, const Vector3& to, float height, int count, float duration) {
    auto tween = std::make_shared<JumpTween>([&t] { return t.localPosition(); },
                                             [&t](const Vector3& p) { t.setLocalPosition(p); }, to, height, count);
    tween->duration = duration;
    tween->target = &t;
    return TweenManager::current().add(std::move(tween));
}

TweenHandle Tweens::delayedCall(float seconds, std::function<void()> call) {
    auto tween = std::make_shared<CallTween>();
    tween->delay = seconds;
    tween->onComplete = std::move(call);
    return TweenManager::current().add(std::move(tween));
}

}  // namespace engine
