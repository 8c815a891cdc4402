/*
 * Lends out scene objects and takes them back by moving references between two dictionaries, one
 * for free objects and one for those in use. Both acquire forms drain the free list through
 * takeFirstLive() before they turn to the generator, and both release forms ask pooledPart() for
 * the component that tells where the object belongs. Acquire files an object under the caller's
 * category and entity type, while release uses the values the component reports. The two must
 * agree, or the single release will not find the object in the in-use list and will leave it
 * active.
 */
#include "util/pool/ObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "util/pool/IPooledObject.h"

namespace Vexlo {

namespace {
constexpr const char* kDeadEntity = "[ObjectPool::acquire] entity is null, something is really wrong here.";
constexpr const char* kNoGeneratedEntity = "[ObjectPool::acquire] generatorFunction returned no object.";
constexpr const char* kNotPooledPrefix = "[ObjectPool::release] ";
constexpr const char* kNotPooledSuffix = " has no IPooledObject component and cannot be released.";
constexpr const char* kNameSeparator = "_";
}  // namespace

// Returns a reference so that createNamed() can advance the counter in place. The run identifier
// is compared on each call, which makes the reset happen at the first use in a new run.
uint32_t& ObjectPool::s_entityCount() {
    // Kept for the whole run; a new engine (tests) counts from 0 again.
    static uint32_t count = 0;
    static int run = 0;
    if (run != engine::Application::runId()) {
        run = engine::Application::runId();
        count = 0;
    }
    return count;
}

uint32_t ObjectPool::entityCount() { return s_entityCount(); }

// Creates the missing category or list on first access. Map nodes stay in place when others are
// inserted, so the references that acquire() holds survive a generator that makes the pool add
// lists for other keys.
ObjectPool::EntityList& ObjectPool::listOf(PoolDictionary& dictionary, int categoryType, int entityType) {
    return dictionary[categoryType][entityType];
}

// The lookup for const queries: unlike listOf() it adds no empty entries, and an unknown pair
// gives null, which the counts report as 0.
const ObjectPool::EntityList* ObjectPool::findList(const PoolDictionary& dictionary, int categoryType,
                                                   int entityType) {
    const auto category = dictionary.find(categoryType);
    if (category == dictionary.end()) return nullptr;
    const auto list = category->second.find(entityType);
    return list == category->second.end() ? nullptr : &list->second;
}

IPooledObject* ObjectPool::pooledPart(engine::SceneObject* entity) {
    if (!entity || !entity->isAlive()) {
        // Null and destroyed objects share a fixed text because there is no live object to read a
        // name from.
        engine::Log::warning(std::string(kNotPooledPrefix) + "A destroyed object" + kNotPooledSuffix);
        return nullptr;
    }
    // Inactive children count: an object is often deactivated before it is handed back.
    IPooledObject* pooled = entity->getComponentInChildren<IPooledObject>(true);
    if (!pooled) engine::Log::warning(kNotPooledPrefix + entity->name() + kNotPooledSuffix);
    return pooled;
}

engine::SceneObject* ObjectPool::takeFirstLive(EntityList& available) {
    while (!available.empty()) {
        // The reference is copied before the erase, which would otherwise leave nothing to test.
        // Erasing at the front keeps the order: from [dead, B, C] the dead entry is logged, B is
        // returned and [C] stays.
        engine::Ref<engine::SceneObject> entity = available.front();
        available.erase(available.begin());
        if (entity) return entity.get();
        engine::Log::warning(kDeadEntity);
    }
    return nullptr;
}

// Compares addresses and removes the first match, keeping the order of the rest. The result tells
// the single release whether the object was really in use.
bool ObjectPool::removeFrom(EntityList& list, const engine::SceneObject& entity) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& ref) { return ref.get() == &entity; });
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}

engine::SceneObject* ObjectPool::createNamed(const Generator& generatorFunction) {
    engine::SceneObject* entity = generatorFunction ? generatorFunction() : nullptr;
    if (!entity) {
        engine::Log::warning(kNoGeneratedEntity);
        return nullptr;
    }
    uint32_t& count = s_entityCount();
    // One counter serves all categories. Starting from 0, an object named "Orc" becomes "Orc_0"
    // and a following "Elf" becomes "Elf_1". A reused object does not come through here, so its
    // name gets no second suffix.
    entity->setName(entity->name() + kNameSeparator + std::to_string(count));
    ++count;
    return entity;
}

engine::SceneObject* ObjectPool::acquire(int categoryType, int entityType, const Generator& generatorFunction) {
    EntityList& available = listOf(_availableDict, categoryType, entityType);
    EntityList& inUse = listOf(_inUseDict, categoryType, entityType);

    if (engine::SceneObject* reused = takeFirstLive(available)) {
        // Filed as in use before activation, so code that runs during setActive() or
        // prepareForReuse() already sees isInUse() return true.
        inUse.emplace_back(reused);
        reused->setActive(true);
        if (IPooledObject* pooled = reused->getComponentInChildren<IPooledObject>(true)) pooled->prepareForReuse();
        return reused;
    }
    engine::SceneObject* created = createNamed(generatorFunction);
    if (!created) return nullptr;
    inUse.emplace_back(created);
    created->setActive(true);
    return created;
}

std::vector<engine::SceneObject*> ObjectPool::acquire(int categoryType, int entityType, int count,
                                                      const Generator& generatorFunction) {
    EntityList& available = listOf(_availableDict, categoryType, entityType);
    EntityList& inUse = listOf(_inUseDict, categoryType, entityType);
    std::vector<engine::SceneObject*> entities;
    // A negative count is raised to 0 before the cast; -1 would otherwise turn into a huge
    // unsigned number.
    const auto wanted = static_cast<std::size_t>(std::max(count, 0));

    while (entities.size() < wanted) {
        engine::SceneObject* reused = takeFirstLive(available);
        if (!reused) break;
        reused->setActive(true);
        entities.push_back(reused);
    }
    // Makes up what the free list could not supply: for a count of 5 with 2 free objects, 3 are
    // created. If the generator gives null, the loop stops and the result is shorter than asked,
    // so callers should use its size.
    while (entities.size() < wanted) {
        engine::SceneObject* created = generatorFunction ? generatorFunction() : nullptr;
        if (!created) {
            engine::Log::warning(kNoGeneratedEntity);
            break;
        }
        created->setActive(true);
        entities.push_back(created);
    }
    // The batch is recorded in one go at the end, so while the objects are being activated they
    // are in neither list.
    for (engine::SceneObject* entity : entities) inUse.emplace_back(entity);
    return entities;
}

void ObjectPool::release(engine::SceneObject* entity) {
    const IPooledObject* pooled = pooledPart(entity);
    if (!pooled) return;
    EntityList& inUse = listOf(_inUseDict, pooled->categoryType(), pooled->entityType());
    // This check keeps a second release of the same object from adding it to the free list twice,
    // where two callers could then receive it.
    if (!removeFrom(inUse, *entity)) return;  // already free, or never handed out
    entity->setActive(false);
    listOf(_availableDict, pooled->categoryType(), pooled->entityType()).emplace_back(entity);
}

void ObjectPool::release(const std::vector<engine::SceneObject*>& entities) {
    if (entities.empty()) return;
    // If the first object is null, destroyed or without the component, the whole batch stays as it
    // is. Dead objects further on are merely skipped.
    const IPooledObject* pooled = pooledPart(entities.front());
    if (!pooled) return;
    EntityList& inUse = listOf(_inUseDict, pooled->categoryType(), pooled->entityType());
    EntityList& available = listOf(_availableDict, pooled->categoryType(), pooled->entityType());
    for (engine::SceneObject* entity : entities) {
        if (!entity || !entity->isAlive()) continue;
        removeFrom(inUse, *entity);
        entity->setActive(false);
        available.emplace_back(entity);  // unchecked: filed as free even when it was not in use
    }
}

// Counts entries, so an object destroyed while waiting is included until an acquire reaches and
// drops it.
std::size_t ObjectPool::availableCount(int categoryType, int entityType) const {
    const EntityList* list = findList(_availableDict, categoryType, entityType);
    return list ? list->size() : 0;
}

std::size_t ObjectPool::inUseCount(int categoryType, int entityType) const {
    const EntityList* list = findList(_inUseDict, categoryType, entityType);
    return list ? list->size() : 0;
}

bool ObjectPool::isAvailable(const engine::SceneObject& entity, int categoryType, int entityType) const {
    const EntityList* list = findList(_availableDict, categoryType, entityType);
    return list && std::any_of(list->begin(), list->end(), [&](const auto& ref) { return ref.get() == &entity; });
}

bool ObjectPool::isInUse(const engine::SceneObject& entity, int categoryType, int entityType) const {
    const EntityList* list = findList(_inUseDict, categoryType, entityType);
    return list && std::any_of(list->begin(), list->end(), [&](const auto& ref) { return ref.get() == &entity; });
}

// Drops the references without deactivating or destroying the objects. One that was handed out
// before is no longer known as in use, so a later single release ignores it.
void ObjectPool::onDisable() {
    _availableDict.clear();
    _inUseDict.clear();
}

}  // namespace Vexlo
