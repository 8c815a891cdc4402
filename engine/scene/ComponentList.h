#pragma once
// Ordered lists of components for the frame loop: every live component is on the registry, and
// on the pass lists of the hooks its class may have. A pass walks only its own list, so the
// thousands of components without a per-frame hook (transforms, meshes, colliders) cost a frame
// nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// The lists a component can be on. Each keeps its components in creation order.
enum class ComponentListId : uint8_t {
    Registry,      // every live component
    PendingStart,  // not started yet
    FixedUpdate,   // may have a fixedUpdate hook
    Update,        // may have an update hook
    LateUpdate,    // may have a lateUpdate hook
    Count
};

/// Components in creation order, removed in constant time: a removed component leaves a null
/// slot until `compact` runs (at the end of a frame), so a pass over the list may add and remove
/// components as it goes. A component remembers its slot on each list it is on.
class ComponentList {
public:
    static constexpr uint32_t kNotListed = UINT32_MAX;

    explicit ComponentList(ComponentListId id) : _id(id) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    /// Appends the component; it must not be on this list yet.
    void add(Component& component);
    /// Empties the component's slot; does nothing when it is not on this list.
    void remove(Component& component);
    [[nodiscard]] bool contains(const Component& component) const;

    /// Slots, null where a component was removed since the last `compact`.
    [[nodiscard]] size_t slotCount() const { return _slots.size(); }
    [[nodiscard]] Component* slot(size_t index) const { return _slots[index]; }
    /// Drops the null slots, keeping the order.
    void compact();

private:
    uint32_t& slotOf(Component& component) const;
    [[nodiscard]] uint32_t slotOf(const Component& component) const;

    ComponentListId _id;
    std::vector<Component*> _slots;
    bool _hasEmptySlots = false;
};

}  // namespace engine
