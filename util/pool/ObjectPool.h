#pragma once
// Keeps scene objects for reuse. Objects are filed by category and entity type; each pair has a
// free list (first in, first out) and an in-use list. Acquiring takes from the free list or calls
// the caller's generator; releasing deactivates the object and files it as free again.
//
// The single and batch forms differ on purpose:
// - single acquire names a new object "<name>_<n>" from the run-wide counter and calls
//   prepareForReuse on a reused one; batch acquire does neither;
// - single release ignores an object that is not in use; batch release files every object as
//   free, in use or not, under the first object's category and entity type.
//
// Decisions where the contract is open:
// - A free object that was destroyed while it waited is reported with a warning and dropped; the
//   acquire goes on with the next free object or a new one, so it never hands out a dead one.
// - An object without an IPooledObject component (or a destroyed one) is not released: a
//   warning names it and nothing changes. For the batch form the first object decides.
// - A batch release of an empty list does nothing.
// - Disabling the pool forgets every object; using it afterwards starts from empty lists.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/BaseSingleton.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "util/pool/IPooledObject.h"

namespace Vexlo {

class ObjectPool : public BaseSingleton<ObjectPool> {
public:
    /// Makes a new object of the requested kind; the pool does not own it (its scene does).
    using Generator = std::function<engine::SceneObject*()>;

    /// One active object: the oldest free one, or a new one from `generatorFunction`. Null only
    /// when the generator gives none.
    engine::SceneObject* acquire(int categoryType, int entityType, const Generator& generatorFunction);
    /// `count` active objects: free ones first in free-list order, then new ones in creation order.
    std::vector<engine::SceneObject*> acquire(int categoryType, int entityType, int count,
                                              const Generator& generatorFunction);
    void release(engine::SceneObject* entity);
    void release(const std::vector<engine::SceneObject*>& entities);

    /// Objects named by the single acquire so far in this run.
    [[nodiscard]] static uint32_t entityCount();
    [[nodiscard]] std::size_t availableCount(int categoryType, int entityType) const;
    [[nodiscard]] std::size_t inUseCount(int categoryType, int entityType) const;
    [[nodiscard]] bool isAvailable(const engine::SceneObject& entity, int categoryType, int entityType) const;
    [[nodiscard]] bool isInUse(const engine::SceneObject& entity, int categoryType, int entityType) const;

    void onDisable() override;

private:
    // A vector, not a deque: a deque taking from the front and adding at the back frees and
    // allocates its blocks for ever, a vector keeps its buffer (the lists are short).
    using EntityList = std::vector<engine::Ref<engine::SceneObject>>;
    using PoolDictionary = std::map<int, std::map<int, EntityList>>;

    static uint32_t& s_entityCount();
    static EntityList& listOf(PoolDictionary& dictionary, int categoryType, int entityType);
    static const EntityList* findList(const PoolDictionary& dictionary, int categoryType, int entityType);
    /// The first IPooledObject of the entity or its children, or null (logged).
    static IPooledObject* pooledPart(engine::SceneObject* entity);
    /// Pops free objects until a live one comes; dead ones are logged and dropped.
    static engine::SceneObject* takeFirstLive(EntityList& available);
    static bool removeFrom(EntityList& list, const engine::SceneObject& entity);
    engine::SceneObject* createNamed(const Generator& generatorFunction);

    PoolDictionary _availableDict;
    PoolDictionary _inUseDict;
};

}  // namespace Vexlo
