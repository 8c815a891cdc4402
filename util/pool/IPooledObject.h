#pragma once
// Implemented by a component of every object that takes part in the object pool: it tells the
// pool which list the object belongs to and hears when it is reused.

namespace Vexlo {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    [[nodiscard]] virtual int categoryType() const = 0;
    [[nodiscard]] virtual int entityType() const = 0;
    /// The object's own way of handing itself back; the pool never calls it.
    virtual void release() = 0;
    /// Called by the pool when the single acquire hands the object out again.
    virtual void prepareForReuse() = 0;
};

}  // namespace Vexlo
