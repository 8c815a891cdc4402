#include "game/level/Level.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/daynight/NightController.h"

namespace {
// The previous level stays in the scene until the end of the frame; its objects do not count.
engine::SceneObject* findLiveWithTag(const char* tag) {
    for (engine::SceneObject* object : engine::World::current().findObjectsWithTag(tag))
        if (!object->isDestroyPending()) return object;
    return nullptr;
}
}  // namespace

void Level::initialize() {
    engine::SceneObject* state = findLiveWithTag(kStateTag);
    NightController* night = state ? state->getComponent<NightController>() : nullptr;
    if (night)
        night->wantedMinEnemy = _wantedMinEnemy;
    else
        engine::Log::warning("[Level::initialize] No NightController on an object tagged \"State\".");

    engine::SceneObject* graves = findLiveWithTag(kGraveParentTag);
    if (!graves) {
        engine::Log::warning("[Level::initialize] No object tagged \"GraveParent\".");
        return;
    }
    for (size_t i = 0; i < graves->transform().childCount(); ++i)
        engine::Object::destroy(&graves->transform().getChild(i)->sceneObject());
}
