#pragma once
// Starting tweens: the generic getter/setter form and the helpers for transforms, UI graphics,
// numbers, jumps and delayed calls. Each returns the handle of a tween that is already running
// (it first advances at the tween manager's next update). Helpers on a component target that
// component, so the tween ends silently when its object is destroyed.

#include <functional>

#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;
class CanvasGroup;
class Graphic;

class Tweens {
public:
    template <class T>
    static TweenHandle to(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                          float duration) {
        return TweenManager::current().add(
            std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end), duration);
    }

    // Moves, in world or local space, on all axes or one.
    static TweenHandle move(Transform& transform, const Vector3& to, float duration);
    static TweenHandle moveX(Transform& transform, float to, float duration);
    static TweenHandle moveY(Transform& transform, float to, float duration);
    static TweenHandle moveZ(Transform& transform, float to, float duration);
    static TweenHandle moveLocal(Transform& transform, const Vector3& to, float duration);
    static TweenHandle moveLocalX(Transform& transform, float to, float duration);
    static TweenHandle moveLocalY(Transform& transform, float to, float duration);
    static TweenHandle moveLocalZ(Transform& transform, float to, float duration);

    /// Local scale.
    static TweenHandle scale(Transform& transform, const Vector3& to, float duration);
    static TweenHandle scale(Transform& transform, float to, float duration);
    /// World rotation to the Euler angles in degrees, along the shortest way.
    static TweenHandle rotate(Transform& transform, const Vector3& toEulerDegrees, float duration);
    static TweenHandle rotateLocal(Transform& transform, const Vector3& toEulerDegrees, float duration);

    /// The group's alpha.
    static TweenHandle fade(CanvasGroup& group, float to, float duration);
    /// The alpha of an image's or a text's colour.
    static TweenHandle fade(Graphic& graphic, float to, float duration);
    static TweenHandle color(Graphic& graphic, const Color& to, float duration);

    /// A number from `from` to `to`, handed to `onValue` on every update.
    static TweenHandle value(float from, float to, float duration, std::function<void(float)> onValue);

    /// Jumps to `to` (world position) in `count` arcs of `height`; setSpeed makes the duration
    /// the ground distance divided by the speed.
    static TweenHandle jump(Transform& transform, const Vector3& to, float height, int count, float duration);
    static TweenHandle jumpLocal(Transform& transform, const Vector3& to, float height, int count, float duration);

    /// Calls `call` once `seconds` have passed, at the earliest at the tween manager's next update.
    static TweenHandle delayedCall(float seconds, std::function<void()> call);
};

}  // namespace engine
