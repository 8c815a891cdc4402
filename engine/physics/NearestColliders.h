#pragma once
// An overlap visitor that keeps the few colliders nearest to a point, for per-frame searches.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace engine {

/// Counts the colliders an overlap query finds and keeps the `N` nearest to `from` (distance to
/// their transforms' positions; equal distances in creation order, oldest first). These are the
/// first `N` of the creation-ordered result sorted by distance with a stable sort, found in one
/// pass without a list. With `stopAt` the search ends once that many are counted and the nearest
/// are not kept: for a caller that only asks "at least that many?".
template <size_t N>
class NearestColliders final : public OverlapVisitor {
public:
    explicit NearestColliders(const Vector3& from, size_t stopAt = 0) : _from(from), _stopAt(stopAt) {}

    bool visit(Collider& collider) override {
        ++_count;
        if (_stopAt > 0) return _count < _stopAt;
        const float distance = glm::distance(_from, collider.transform().position());
        // Insertion into the short sorted list; a later collider goes after an equal one only if older.
        size_t at = std::min(_count - 1, N);
        while (at > 0 && before(distance, collider, at - 1)) {
            if (at < N) _nearest[at] = _nearest[at - 1];
            --at;
        }
        if (at < N) _nearest[at] = {&collider, distance};
        return true;
    }

    [[nodiscard]] size_t enough() const override { return _stopAt; }

    /// Colliders seen (up to `stopAt` when given).
    [[nodiscard]] size_t count() const { return _count; }
    /// The i-th nearest, or null when fewer were found.
    [[nodiscard]] Collider* nearest(size_t i) const { return i < std::min(_count, N) ? _nearest[i].collider : nullptr; }

private:
    struct Entry {
        Collider* collider = nullptr;
        float distance = 0.0f;
    };
    [[nodiscard]] bool before(float distance, const Collider& collider, size_t i) const {
        const Entry& e = _nearest[i];
        if (distance != e.distance) return distance < e.distance;
        return collider.instanceId() < e.collider->instanceId();
    }

    Vector3 _from;
    size_t _stopAt;
    size_t _count = 0;
    std::array<Entry, N> _nearest{};
};

}  // namespace engine
