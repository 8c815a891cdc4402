/*
 * Turns a hit on the player into a camera shake; the handler is bound once at construction and
 * subscribed only while the component is enabled.
 */
#include "game/look/HitShake.h"

#include "engine/reflect/ReflectDefine.h"

#include "game/shared/Events.h"

HitShake::HitShake() {
    _subscriptions.on(Events::CHARACTER_HIT, this, &HitShake::onCharacterHit);
}

void HitShake::onEnable() { _subscriptions.subscribe(*this); }

void HitShake::onDisable() { _subscriptions.unsubscribe(); }

void HitShake::onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>& e) {
    if (e.data().player && _rig) _rig->shake(_amplitude, _seconds);
}

ENGINE_REFLECT_DEFINE(HitShake)
