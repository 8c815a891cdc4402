/*
 * Filters the world's tag searches by checking each hit and its ancestors for a pending destroy.
 */
#include "game/daynight/LiveObjects.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace live_objects {

bool isLeaving(const engine::SceneObject& object) {
    // Starts at the object itself and climbs to the root, so a bot under a level marked for
    // destruction counts as leaving even when its own mark is not set.
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t->sceneObject().isDestroyPending()) return true;
    return false;
}

std::vector<engine::SceneObject*> findWithTag(const std::string& tag) {
    std::vector<engine::SceneObject*> found = engine::World::current().findObjectsWithTag(tag);
    std::erase_if(found, [](const engine::SceneObject* o) { return isLeaving(*o); });
    return found;
}

engine::SceneObject* findFirstWithTag(const std::string& tag) {
    for (engine::SceneObject* object : engine::World::current().findObjectsWithTag(tag))
        if (!isLeaving(*object)) return object;
    return nullptr;
}

}  // namespace live_objects
