#include "game/look/HitShake.h"

#include "engine/reflect/ReflectDefine.h"

#include "core/VexloExtensions.h"
#include "game/shared/Events.h"

namespace {
using CharacterHitHandler = Vexlo::EventHandler<EventData::CharacterHit>;
}  // namespace

void HitShake::onEnable() {
    Vexlo::VexloExtensions::addListener(*this, Events::CHARACTER_HIT, CharacterHitHandler(this, &HitShake::onCharacterHit));
}

void HitShake::onDisable() {
    Vexlo::VexloExtensions::removeListener(*this, Events::CHARACTER_HIT,
                                           CharacterHitHandler(this, &HitShake::onCharacterHit));
}

void HitShake::onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>& e) {
    if (e.data().player && _rig) _rig->shake(_amplitude, _seconds);
}

ENGINE_REFLECT_DEFINE(HitShake)
