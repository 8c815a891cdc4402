/*
 * Builds a tween object for each helper, hands it to the current TweenManager and returns the
 * handle for further settings. Transform properties go through PropertyTween, whose per-frame
 * write is a static function working from the run record; UI values, plain numbers and jumps go
 * through getter and setter function objects. The tweens refer to their transform, group or
 * graphic without owning it, so those helpers also set it as the target, which ends the tween once
 * the object is destroyed. Number tweens and delayed calls set no target.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// T cannot be deduced from a lambda passed as a std::function, so callers name it. The target must
// be the object that the getter and setter refer to, since its destruction is what stops them from
// being called.
template <class T>
TweenHandle tweenOf(Object& target, std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                    float duration) {
    return Tweens::to<T>(std::move(getter), std::move(setter), end, duration).setTarget(&target);
}

/// A tween of one transform property, read and written by direct calls (no function objects):
/// `Property` has static `get(const Transform&)` and `set(Transform&, const T&)`. The transform is
/// the tween's target, so the tween ends before touching a destroyed one.
template <class T, class Property>
class PropertyTween final : public TypedTween<T> {
public:
    PropertyTween(Transform& transform, const T& end) : TypedTween<T>(end), _transform(transform) {}

protected:
    // Puts the transform's address in the record, because the static write below has no `this` and
    // finds its object only there. The table belongs to this exact pairing of value type and
    // property.
    const Tween::Run::Apply* prepare(Tween::Run& run) override {
        this->prepareValues(run);
        run.subject = &_transform;
        return tween_detail::AppliesByEase<PropertyTween>::table;
    }
    // The property is read when the tween starts, after any delay, not when the helper is called.
    // If an earlier move has left the transform at x = 4 by then, this one sets out from 4.
    void begin(float (&start)[4]) override { tween_detail::store(start, this->startFrom(Property::get(_transform))); }
    // Measures from the property's present value to the stored end, which speed-based tweens need
    // for their duration: 6 units at a speed of 3 take 2 seconds.
    [[nodiscard]] float distance(const float (&end)[4]) const override {
        return this->distanceBetween(this->startFrom(Property::get(_transform)), tween_detail::load<T>(end));
    }

private:
    friend struct tween_detail::AppliesByEase<PropertyTween>;
    // Every frame of every running tween of this kind: reads the record, writes the transform.
    static void write(const Tween::Run& run, float eased, float) {
        Property::set(*static_cast<Transform*>(run.subject), TypedTween<T>::valueAt(run, eased));
    }

    Transform& _transform;
};

// Setting the target after add is early enough: an added tween first advances at the manager's
// next update, so it cannot move before the target is known.
template <class T, class Property>
TweenHandle propertyTween(Transform& t, const T& end, float duration) {
    return TweenManager::current()
        .add(std::make_shared<PropertyTween<T, Property>>(t, end), duration)
        .setTarget(&t);
}

struct Position {
    static Vector3 get(const Transform& t) { return t.position(); }
    static void set(Transform& t, const Vector3& v) { t.setPosition(v); }
};
struct LocalPosition {
    static Vector3 get(const Transform& t) { return t.localPosition(); }
    static void set(Transform& t, const Vector3& v) { t.setLocalPosition(v); }
};
struct LocalScale {
    static Vector3 get(const Transform& t) { return t.localScale(); }
    static void set(Transform& t, const Vector3& v) { t.setLocalScale(v); }
};
struct Rotation {
    static Quaternion get(const Transform& t) { return t.rotation(); }
    static void set(Transform& t, const Quaternion& q) { t.setRotation(q); }
};
struct LocalRotation {
    static Quaternion get(const Transform& t) { return t.localRotation(); }
    static void set(Transform& t, const Quaternion& q) { t.setLocalRotation(q); }
};
/// One axis of a vector property.
template <class Vector, int axis>
struct Axis {
    static float get(const Transform& t) { return Vector::get(t)[axis]; }
    static void set(Transform& t, const float& v) {
        Vector3 p = Vector::get(t);
        p[axis] = v;
        Vector::set(t, p);
    }
};

}  // namespace

TweenHandle Tweens::move(Transform& t, const Vector3& to, float duration) {
    return propertyTween<Vector3, Position>(t, to, duration);
}
TweenHandle Tweens::moveX(Transform& t, float to, float duration) {
    return propertyTween<float, Axis<Position, 0>>(t, to, duration);
}
TweenHandle Tweens::moveY(Transform& t, float to, float duration) {
    return propertyTween<float, Axis<Position, 1>>(t, to, duration);
}
TweenHandle Tweens::moveZ(Transform& t, float to, float duration) {
    return propertyTween<float, Axis<Position, 2>>(t, to, duration);
}

TweenHandle Tweens::moveLocal(Transform& t, const Vector3& to, float duration) {
    return propertyTween<Vector3, LocalPosition>(t, to, duration);
}
TweenHandle Tweens::moveLocalX(Transform& t, float to, float duration) {
    return propertyTween<float, Axis<LocalPosition, 0>>(t, to, duration);
}
TweenHandle Tweens::moveLocalY(Transform& t, float to, float duration) {
    return propertyTween<float, Axis<LocalPosition, 1>>(t, to, duration);
}
TweenHandle Tweens::moveLocalZ(Transform& t, float to, float duration) {
    return propertyTween<float, Axis<LocalPosition, 2>>(t, to, duration);
}

TweenHandle Tweens::scale(Transform& t, const Vector3& to, float duration) {
    return propertyTween<Vector3, LocalScale>(t, to, duration);
}
// The number is the scale to reach on all three axes, not a factor on the present one: (1, 2, 1)
// with 2 ends at (2, 2, 2).
TweenHandle Tweens::scale(Transform& t, float to, float duration) { return scale(t, Vector3(to), duration); }

// The angles become one quaternion before the tween starts, so full turns are lost: from 0 degrees
// about one axis, a target of 270 turns 90 degrees backwards, and 360 shows no turn.
TweenHandle Tweens::rotate(Transform& t, const Vector3& toEulerDegrees, float duration) {
    return propertyTween<Quaternion, Rotation>(t, math::euler(toEulerDegrees), duration);
}
TweenHandle Tweens::rotateLocal(Transform& t, const Vector3& toEulerDegrees, float duration) {
    return propertyTween<Quaternion, LocalRotation>(t, math::euler(toEulerDegrees), duration);
}

// Capturing a reference parameter by reference binds to the group itself, not to the parameter, so
// the lambdas stay usable after this function returns.
TweenHandle Tweens::fade(CanvasGroup& group, float to, float duration) {
    return tweenOf<float>(
        group, [&group] { return group.alpha; }, [&group](const float& a) { group.alpha = a; }, to, duration);
}
// Only the alpha is written, so red, green and blue can be changed by others during the fade.
TweenHandle Tweens::fade(Graphic& graphic, float to, float duration) {
    return tweenOf<float>(
        graphic, [&graphic] { return graphic.color.a; }, [&graphic](const float& a) { graphic.color.a = a; }, to,
        duration);
}
// Writes the alpha too. If a fade of the same graphic runs as well, the tween added later sets the
// final alpha of each frame.
TweenHandle Tweens::color(Graphic& graphic, const Color& to, float duration) {
    return tweenOf<Color>(
        graphic, [&graphic] { return graphic.color; }, [&graphic](const Color& c) { graphic.color = c; }, to, duration);
}

// Getter and setter share one heap float, which stands in for a property and lives as long as they
// do. With no target, no object's destruction ends this tween, so whatever onValue captures must
// stay valid while it runs.
TweenHandle Tweens::value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto current = std::make_shared<float>(from);
    return Tweens::to<float>([current] { return *current; },
                             [current, onValue = std::move(onValue)](const float& v) {
                                 *current = v;
                                 // An empty onValue is allowed; calling an empty std::function
                                 // would throw.
                                 if (onValue) onValue(v);
                             },
                             to, duration)
        .setFrom(from);
}

// Getter and setter both use the world position, so `to` must be in world space; jumpLocal is the
// same in the parent's space.
TweenHandle Tweens::jump(Transform& t, const Vector3& to, float height, int count, float duration) {
    auto tween = std::make_shared<JumpTween>([&t] { return t.position(); },
                                             [&t](const Vector3& p) { t.setPosition(p); }, to, height, count);
    return TweenManager::current().add(std::move(tween), duration).setTarget(&t);
}

TweenHandle Tweens::jumpLocal(Transform& t, const Vector3& to, float height, int count, float duration) {
    auto tween = std::make_shared<JumpTween>([&t] { return t.localPosition(); },
                                             [&t](const Vector3& p) { t.setLocalPosition(p); }, to, height, count);
    return TweenManager::current().add(std::move(tween), duration).setTarget(&t);
}

// The tween has no length of its own: the delay is the whole wait and completion makes the call.
// Even with 0 seconds the call waits for the manager's next update.
TweenHandle Tweens::delayedCall(float seconds, std::function<void()> call) {
    return TweenManager::current().add(std::make_shared<CallTween>(), 0.0f).setDelay(seconds).setOnComplete(std::move(call));
}

}  // namespace engine
