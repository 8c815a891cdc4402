/*
 * Ends a pick-up's life in a fixed order: mark it taken, announce it while the object still
 * exists, ask for a replacement, destroy it.
 */
#include "game/pickups/Collectable.h"

#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "game/daynight/PowerUpSpawner.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"

void Collectable::collect(engine::SceneObject& collector, bool byPlayer) {
    // Set before the event goes out, so a listener that asks available() already gets false.
    _collected = true;
    Vexlo::Event<EventData::PickedUp> picked(Events::PICKED_UP, {&sceneObject(), &collector, byPlayer, _powerUp});
    Vexlo::VexloExtensions::dispatchEvent(engine::Ref<engine::Component>(this), picked);
    if (_powerUp)
        if (engine::Transform* spot = transform().parent())
            if (auto* spawner = spot->sceneObject().getComponent<PowerUpSpawner>()) spawner->respawn();
    engine::Object::destroy(&sceneObject());
}

ENGINE_REFLECT_DEFINE(Collectable)
