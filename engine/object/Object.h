#pragma once
// Identity and lifetime of every engine object.
//
// An object has a name, a unique instance id and a liveness record shared with the weak
// references (`Ref<T>`) that point at it. Destroying an object clears the record, so every Ref
// reads as null from then on; the memory itself is released by the object's owner.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;
class TypeInfo;

/// Shared between an object and its weak references; `object` is null once it is destroyed.
struct ObjectLiveness {
    Object* object = nullptr;
};

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] virtual const std::string& name() const { return _name; }
    virtual void setName(std::string name) { _name = std::move(name); }
    /// Unique for the whole run, never reused.
    [[nodiscard]] int instanceId() const { return _instanceId; }
    /// False once the object has been destroyed (not merely marked for destruction).
    [[nodiscard]] bool isAlive() const { return _liveness->object != nullptr; }
    /// True from `destroy` until the destruction has happened.
    [[nodiscard]] bool isDestroyPending() const { return _destroyPending; }
    /// "name (TypeName)", used in log messages.
    [[nodiscard]] virtual std::string toString() const;

    [[nodiscard]] const std::shared_ptr<ObjectLiveness>& liveness() const { return _liveness; }

    /// How many objects have been destroyed so far in the run. Objects live on the main thread;
    /// a caller there that reads the same count twice knows that every object it saw alive in
    /// between still is, without holding a reference to each.
    [[nodiscard]] static uint64_t destructionCount() { return s_destructions; }

    /// The reflected type of the concrete class (engine/reflect). Classes declared with
    /// ENGINE_REFLECT override it; the base throws std::logic_error, as the object has no fields.
    [[nodiscard]] virtual const TypeInfo& reflectedType() const;
    /// This object as the pointer reflectedType() expects.
    [[nodiscard]] virtual const void* reflectedInstance() const { return this; }

    /// Marks `object` for destruction at the end of the frame, or once `delay` seconds of scaled
    /// time have passed. Null or already destroyed objects are ignored.
    static void destroy(Object* object, float delay = 0.0f);
    /// Destroys `object` now. Used for duplicate singletons and by tools; prefer `destroy`.
    static void destroyImmediate(Object* object);

protected:
    /// Performs the destruction: subclasses run their hooks, detach from their owner and free
    /// themselves. The base only clears the liveness record (for objects owned elsewhere).
    virtual void destroyNow();
    /// Clears the liveness record; every Ref to this object reads as null afterwards.
    void markDestroyed();

private:
    friend class ObjectLifetime;
    std::string _name;
    int _instanceId;
    bool _destroyPending = false;
    std::shared_ptr<ObjectLiveness> _liveness;
    static inline uint64_t s_destructions = 0;
};

}  // namespace engine
