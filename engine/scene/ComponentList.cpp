/*
 * Each component stores its own index per list, so membership tests and removal need no search.
 * Removal only blanks a slot, which keeps all other stored indices valid until compact closes the
 * gaps and renumbers.
 */
#include "engine/scene/ComponentList.h"

#include "engine/scene/Component.h"

namespace engine {

uint32_t& ComponentList::slotOf(Component& component) const {
    return component._listSlots[static_cast<size_t>(_id)];
}

uint32_t ComponentList::slotOf(const Component& component) const {
    return component._listSlots[static_cast<size_t>(_id)];
}

void ComponentList::add(Component& component) {
    slotOf(component) = static_cast<uint32_t>(_slots.size());
    _slots.push_back(&component);
}

void ComponentList::remove(Component& component) {
    // A reference into the component, so the write below also clears its membership.
    uint32_t& slot = slotOf(component);
    if (slot == kNotListed) return;
    _slots[slot] = nullptr;
    _hasEmptySlots = true;
    slot = kNotListed;
}

bool ComponentList::contains(const Component& component) const { return slotOf(component) != kNotListed; }

void ComponentList::compact() {
    if (!_hasEmptySlots) return;
    size_t out = 0;
    for (Component* c : _slots) {
        if (!c) continue;
        // With slots A, null, C, C's stored index changes from 2 to 1 as it moves.
        slotOf(*c) = static_cast<uint32_t>(out);
        _slots[out++] = c;
    }
    _slots.resize(out);
    _hasEmptySlots = false;
}

}  // namespace engine
