#pragma once
// One tween: a value of a target driven from a start to an end over a duration, and the handle
// that configures and stops it.
//
// A tween waits out its delay, then takes its start value (the "from" value if one was given,
// else the current value) and, if it is speed-based, its duration (distance / speed). Every
// update applies the eased value and calls onUpdate; at the end it calls onComplete, then
// onKill. Killed early it calls onKill only, or onComplete and onKill when killed with
// `complete`, after jumping to the end value. A tween killed by one of its own callbacks calls
// nothing more. A tween whose target has been destroyed ends without calling anything.
//
// Layout (see docs/ARCHITECTURE.md): what a frame reads of a running tween lives in a 64-byte
// record (`TweenRun`) in its manager's contiguous array: progress, duration, curve, the start
// and end values and a plain function that writes the value. The Tween object keeps the rest
// (delay, speed, from value, target, callbacks) and is read only when the tween starts, calls
// back, ends, or when its target may have gone.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

namespace tween_detail {

/// What the frame pass reads and writes of one tween.
struct alignas(64) TweenRun {
    /// Writes the value for raw progress `t`, eased by the curve the function was made for. It
    /// reads the record before it calls anything outside the tween: that call may add tweens and
    /// so move the array.
    using Apply = void (*)(const TweenRun& run, float t);

    // `state` bits; a tween moves freely in a frame when it is exactly `kStarted`.
    static constexpr uint8_t kStarted = 1;
    static constexpr uint8_t kEnded = 2;
    static constexpr uint8_t kCheckTarget = 4;  // its target was set to an object already destroyed

    float elapsed = 0.0f;
    float duration = 0.0f;  ///< seconds
    uint8_t state = 0;
    bool unscaled = false;  ///< real time instead of scaled time
    bool hasOnUpdate = false;
    Apply apply = nullptr;    ///< made for the tween's kind and curve
    void* subject = nullptr;  ///< what `apply` writes to: a transform, or the tween itself
    float start[4] = {};      ///< the start value, taken when the tween starts
    float end[4] = {};

    [[nodiscard]] bool started() const { return (state & kStarted) != 0; }
    [[nodiscard]] bool ended() const { return (state & kEnded) != 0; }
};
static_assert(sizeof(TweenRun) == 64, "one record a cache line");

/// The apply functions of one kind of tween, one per curve, indexed by Ease: with the curve fixed
/// the frame's easing is inlined. `Writer::write(run, eased, t)` writes the value.
template <class Writer>
struct AppliesByEase {
    template <Ease curve>
    static void apply(const TweenRun& run, float t) {
        Writer::write(run, evaluate(curve, t), t);
    }
    static_assert(static_cast<int>(Ease::OutQuad) == 7, "one function per curve, in the order of Ease");
    static constexpr TweenRun::Apply table[8] = {
        &apply<Ease::Linear>, &apply<Ease::InExpo>,  &apply<Ease::OutExpo>,  &apply<Ease::OutBack>,
        &apply<Ease::InBack>, &apply<Ease::OutCirc>, &apply<Ease::OutCubic>, &apply<Ease::OutQuad>,
    };
};

/// A value of up to four floats kept in a record's float slots.
template <class T>
T load(const float (&slots)[4]) {
    static_assert(sizeof(T) <= sizeof(slots) && std::is_trivially_copyable_v<T>);
    if constexpr (std::is_same_v<T, float>) {
        return slots[0];
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Vector3(slots[0], slots[1], slots[2]);  // element by element: no trip through memory
    } else {
        T value;
        std::memcpy(&value, slots, sizeof value);
        return value;
    }
}
template <class T>
void store(float (&slots)[4], const T& value) {
    static_assert(sizeof(T) <= sizeof(slots) && std::is_trivially_copyable_v<T>);
    std::memcpy(slots, &value, sizeof value);
}

void logFromTypeMismatch();

}  // namespace tween_detail

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// True from the tween's start in a manager until it ends (or its manager goes away).
    [[nodiscard]] bool isActive() const;

protected:
    using Run = tween_detail::TweenRun;
    Tween() = default;

    /// Fills the record's end value and `subject` when a manager takes the tween, and returns
    /// the kind's apply functions (an AppliesByEase table).
    virtual const Run::Apply* prepare(Run& run) = 0;
    /// Writes the start value (from value, else the current one) into `start`.
    virtual void begin(float (&start)[4]) = 0;
    /// Distance from the start to `end`, for speed-based durations.
    [[nodiscard]] virtual float distance(const float (&end)[4]) const {
        (void)end;
        return 0.0f;
    }

private:
    friend class TweenManager;
    friend class TweenHandle;
    /// The record; only while a manager holds the tween.
    [[nodiscard]] Run& run() const;
    [[nodiscard]] bool targetLost() const { return _target.wasSet() && !_target; }

    TweenManager* _manager = nullptr;  // null before it is added and once it has left
    const Run::Apply* _applies = nullptr;  // the kind's apply functions by curve (prepare sets it)
    size_t _index = 0;                 // of its record in the manager's array
    float _delay = 0.0f;               // seconds before the start
    float _delayLeft = 0.0f;
    bool _delaySet = false;            // the delay was taken when the tween first waited
    std::optional<float> _speed;       // units per second; the duration becomes distance / speed
    Ref<Object> _target;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    std::function<void()> _onKill;
};

/// A tween of a value of type T from a start to an end value; subclasses read and write it.
template <class T>
class TypedTween : public Tween {
public:
    void setFrom(const T& from) { _from = from; }

    static T interpolate(const T& a, const T& b, float k);
    static float distanceBetween(const T& a, const T& b);

protected:
    explicit TypedTween(const T& end) : _end(end) {}

    /// The record's start and end values eased to `eased`.
    static T valueAt(const Run& run, float eased) {
        return interpolate(tween_detail::load<T>(run.start), tween_detail::load<T>(run.end), eased);
    }
    void prepareValues(Run& run) { tween_detail::store(run.end, _end); }
    /// The start value given the current one.
    [[nodiscard]] T startFrom(const T& current) const { return _from ? *_from : current; }

    T _end;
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
    const Tween::Run::Apply* prepare(Tween::Run& run) override {
        this->prepareValues(run);
        run.subject = this;
        return tween_detail::AppliesByEase<ValueTween>::table;
    }
    void begin(float (&start)[4]) override { tween_detail::store(start, this->startFrom(_get())); }
    [[nodiscard]] float distance(const float (&end)[4]) const override {
        return this->distanceBetween(this->startFrom(_get()), tween_detail::load<T>(end));
    }

private:
    friend struct tween_detail::AppliesByEase<ValueTween>;
    static void write(const Tween::Run& run, float eased, float) {
        const T value = TypedTween<T>::valueAt(run, eased);
        static_cast<ValueTween*>(run.subject)->_set(value);
    }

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
    const Run::Apply* prepare(Run& run) override;
    void begin(float (&start)[4]) override;
    /// The ground distance; a speed-based jump lasts distance / speed.
    [[nodiscard]] float distance(const float (&end)[4]) const override;

private:
    friend struct tween_detail::AppliesByEase<JumpTween>;
    static void write(const Run& run, float eased, float t);

    std::function<Vector3()> _get;
    std::function<void(const Vector3&)> _set;
    Vector3 _end;
    float _height;
    int _count;
};

/// Calls its onComplete once its delay has passed (delayed calls).
class CallTween final : public Tween {
protected:
    const Run::Apply* prepare(Run&) override { return tween_detail::AppliesByEase<CallTween>::table; }
    void begin(float (&)[4]) override {}

private:
    friend struct tween_detail::AppliesByEase<CallTween>;
    static void write(const Run&, float, float) {}
};

/// Configures and stops a tween; every call on a handle whose tween has ended does nothing.
/// Changing a setting once the tween has started affects the rest of its run.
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

template <class T>
TweenHandle& TweenHandle::setFrom(const T& from) {
    if (auto* tween = dynamic_cast<TypedTween<T>*>(get()))
        tween->setFrom(from);
    else if (get())
        tween_detail::logFromTypeMismatch();
    return *this;
}

}  // namespace engine
