#pragma once
// Weak references to engine objects.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

/// A weak reference: reads as null, and compares equal to null, once its object is destroyed.
/// Copying a Ref never allocates.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _liveness(object ? object->liveness() : nullptr), _object(object) {}
    Ref(T& object) : Ref(&object) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _liveness(other.liveness()), _object(other.unsafeRaw()) {}

    /// The object, or null when there is none or it has been destroyed.
    [[nodiscard]] T* get() const { return _liveness && _liveness->object ? _object : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// True when both refer to the same object, even after it was destroyed.
    template <class U>
    [[nodiscard]] bool sameObject(const Ref<U>& other) const {
        return _liveness == other.liveness();
    }
    /// Stable identity of the referenced object, kept after destruction (null for an empty Ref).
    [[nodiscard]] const void* identity() const { return _liveness.get(); }
    /// True when the Ref was set to an object at some point, alive or not.
    [[nodiscard]] bool wasSet() const { return _liveness != nullptr; }
    void reset() {
        _liveness.reset();
        _object = nullptr;
    }

    const std::shared_ptr<ObjectLiveness>& liveness() const { return _liveness; }
    /// The pointer without the liveness test; only for conversions between Ref types.
    T* unsafeRaw() const { return _object; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    /// Like live objects, two destroyed objects are equal to each other (both are null).
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
    }

private:
    std::shared_ptr<ObjectLiveness> _liveness;
    T* _object = nullptr;
};

/// A Ref to a derived type, null when the object is not a `T`.
template <class T, class U>
Ref<T> dynamicRefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace engine
