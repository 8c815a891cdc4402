/*
 * Sets up a freshly placed level by writing to objects found by tag. The two steps are
 * independent: a missing night controller only warns, and the graves are still cleared.
 */
#include "game/level/Level.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/daynight/LiveObjects.h"
#include "game/daynight/NightController.h"

void Level::initialize() {
    engine::SceneObject* state = live_objects::findFirstWithTag(kStateTag);
    NightController* night = state ? state->getComponent<NightController>() : nullptr;
    if (night)
        night->wantedMinEnemy = _wantedMinEnemy;
    else
        engine::Log::warning("[Level::initialize] No NightController on an object tagged \"State\".");

    engine::SceneObject* graves = live_objects::findFirstWithTag(kGraveParentTag);
    if (!graves) {
        engine::Log::warning("[Level::initialize] No object tagged \"GraveParent\".");
        return;
    }
    // Destruction takes effect at the end of the frame, so the child count and indices hold still
    // during the loop.
    for (size_t i = 0; i < graves->transform().childCount(); ++i)
        engine::Object::destroy(&graves->transform().getChild(i)->sceneObject());
}

ENGINE_REFLECT_DEFINE(Level)
