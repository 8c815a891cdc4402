#pragma once
// One tween: a value of a target driven from a start to an end over a duration, and the handle
// that configures and stops it.
//
// A tween waits out its delay, then takes its start value (the "from" value if one was given,
// else the current value) and, if it is speed-based, its duration (distance / speed). Every
// update applies the eased value and calls onUpdate; at the end it calls onComplete, then
// onKill. Killed early it calls onKill only, or onComplete and onKill when killed with
// `complete`, after jumping to the end value. A tween whose target has been destroyed ends
// without calling anything.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; changing them once the tween has started affects the rest of its run.
    float duration = 0.0f;  ///< seconds
    float delay = 0.0f;     ///< seconds before the start
    Ease ease = Ease::OutQuad;
    /// Units per second; when set, the duration is distance / speed, taken at the start.
    std::optional<float> speed;
    /// Real time instead of scaled time.
    bool ignoreTimeScale = false;
    Ref<Object> target;

private:
    // The run's state, next to the settings a frame reads (the callbacks come after).
    friend class TweenManager;
    TweenManager* _manager = nullptr;  // told when the tween ends, so that it sweeps only then
    float _delayLeft = 0.0f;
    float _elapsed = 0.0f;
    bool _delaySet = false;
    bool _started = false;
    bool _ended = false;

public:
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    [[nodiscard]] bool isActive() const { return !_ended; }
    [[nodiscard]] bool hasStarted() const { return _started; }
    /// Progress in [0, 1] (before easing).
    [[nodiscard]] float progress() const;

protected:
    Tween() = default;
    /// Takes the start value.
    virtual void begin() = 0;
    /// Applies the value for eased progress `eased` (raw progress `t`).
    virtual void apply(float eased, float t) = 0;
    /// Distance from start to end, for speed-based durations.
    [[nodiscard]] virtual float distance() const { return 0.0f; }
    /// Advances by `dt` seconds; returns false once the tween has ended. Every final class
    /// implements it as `advanceAs(*this, dt)`, so that the frame's apply is a direct call.
    virtual bool advance(float dt) = 0;
    template <class Self>
    bool advanceAs(Self& self, float dt);

private:
    friend class TweenHandle;
    /// Counts the delay down; starts the tween once it has passed, leaving in `dt` the part of
    /// the frame after the start. False while still waiting.
    bool waitOrStart(float& dt);
    void start();
    /// The end of a run that reached its duration: onComplete, then onKill.
    void completeRun();
    void finish(bool complete);
    [[nodiscard]] bool targetLost() const { return target.wasSet() && !target; }
    /// Marks the tween ended and tells its manager, before any callback runs.
    void markEnded();
};

template <class Self>
bool Tween::advanceAs(Self& self, float dt) {
    static_assert(std::is_final_v<Self>, "the apply below must bind statically");
    if (_ended) return false;
    if (targetLost()) {
        markEnded();
        return false;
    }
    if (!_started && !waitOrStart(dt)) return true;
    _elapsed += dt;
    const bool done = duration <= 0.0f || _elapsed >= duration - 1e-6f;
    const float t = done ? 1.0f : _elapsed / duration;
    self.apply(evaluate(ease, t), t);
    if (onUpdate) onUpdate();
    if (done) completeRun();
    return !_ended;
}

/// A tween of a value of type T from a start to an end value; subclasses read and write it.
template <class T>
class TypedTween : public Tween {
public:
    void setFrom(const T& from) { _from = from; }
    [[nodiscard]] const T& endValue() const { return _end; }

    static T interpolate(const T& a, const T& b, float k);
    static float distanceBetween(const T& a, const T& b);

protected:
    explicit TypedTween(const T& end) : _end(end) {}

    T _end;
    T _start{};
    std::optional<T> _from;
};

/// A tween of a value of type T through a getter and a setter.
template <class T>
class ValueTween final : public TypedTween<T> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, const T& end)
        : TypedTween<T>(end), _get(std::move(getter)), _set(std::move(setter)) {}

protected:
    friend class Tween;
    void begin() override { this->_start = this->_from ? *this->_from : _get(); }
    void apply(float eased, float) override { _set(this->interpolate(this->_start, this->_end, eased)); }
    [[nodiscard]] float distance() const override {
        return this->distanceBetween(this->_from ? *this->_from : _get(), this->_end);
    }
    bool advance(float dt) override { return this->advanceAs(*this, dt); }

private:
    Getter _get;
    Setter _set;
};

template <>
inline Quaternion TypedTween<Quaternion>::interpolate(const Quaternion& a, const Quaternion& b, float k) {
    return math::slerpUnclamped(a, b, k);
}
template <>
inline float TypedTween<Quaternion>::distanceBetween(const Quaternion& a, const Quaternion& b) {
    return math::angle(a, b);  // degrees
}

template <class T>
T TypedTween<T>::interpolate(const T& a, const T& b, float k) {
    return a + (b - a) * k;
}

template <class T>
float TypedTween<T>::distanceBetween(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return std::abs(b - a);
    else if constexpr (std::is_same_v<T, Color>) {
        const Color d = b - a;
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    } else
        return glm::length(b - a);
}

/// A jump: the position moves to the end point while `count` arcs of `height` lift it.
class JumpTween final : public Tween {
public:
    JumpTween(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
              float height, int count);

protected:
    friend class Tween;
    void begin() override;
    void apply(float eased, float t) override;
    /// The ground distance; a speed-based jump lasts distance / speed.
    [[nodiscard]] float distance() const override;
    bool advance(float dt) override { return advanceAs(*this, dt); }

private:
    std::function<Vector3()> _get;
    std::function<void(const Vector3&)> _set;
    Vector3 _start{0.0f};
    Vector3 _end;
    float _height;
    int _count;
};

/// Calls its onComplete once its delay has passed (delayed calls).
class CallTween final : public Tween {
protected:
    friend class Tween;
    void begin() override {}
    void apply(float, float) override {}
    bool advance(float dt) override { return advanceAs(*this, dt); }
};

/// Configures and stops a tween; every call on a handle whose tween has ended does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}

    TweenHandle& setEase(Ease ease);
    /// Seconds.
    TweenHandle& setDelay(float seconds);
    /// Units per second (degrees per second for rotations); replaces the duration.
    TweenHandle& setSpeed(float unitsPerSecond);
    TweenHandle& setIgnoreTimeScale(bool ignore = true);
    /// The tween ends silently once `target` is destroyed; killTweensOf finds it by target.
    TweenHandle& setTarget(Object* target);
    TweenHandle& setOnUpdate(std::function<void()> callback);
    TweenHandle& setOnComplete(std::function<void()> callback);
    TweenHandle& setOnKill(std::function<void()> callback);
    /// The start value instead of the current one; logged and ignored when T is not the
    /// tween's value type.
    template <class T>
    TweenHandle& setFrom(const T& from);

    [[nodiscard]] bool isActive() const;
    /// Stops the tween; with `complete` it first jumps to its end and calls onComplete.
    void kill(bool complete = false);
    /// The tween while it runs, else null.
    [[nodiscard]] Tween* get() const;

private:
    std::weak_ptr<Tween> _tween;
};

namespace tween_detail {
void logFromTypeMismatch();
}

template <class T>
TweenHandle& TweenHandle::setFrom(const T& from) {
    if (auto* tween = dynamic_cast<TypedTween<T>*>(get()))
        tween->setFrom(from);
    else if (get())
        tween_detail::logFromTypeMismatch();
    return *this;
}

}  // namespace engine
