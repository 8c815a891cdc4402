#include "game/feedback/MatchEffects.h"

#include <algorithm>

#include "core/VexloExtensions.h"
#include "game/feedback/GameFeedback.h"
#include "game/shared/Events.h"

namespace game {

namespace {

using Vexlo::VexloExtensions;
using GunFiredHandler = Vexlo::EventHandler<EventData::GunFired>;
using CharacterHitHandler = Vexlo::EventHandler<EventData::CharacterHit>;
using GrenadeBlastHandler = Vexlo::EventHandler<EventData::GrenadeBlast>;
using PickedUpHandler = Vexlo::EventHandler<EventData::PickedUp>;
using CanFightHandler = Vexlo::EventHandler<bool>;

/// More than a busy frame holds; beyond it the lists grow.
constexpr size_t kFrameCapacity = 32;

}  // namespace

void MatchEffects::awake() {
    _hits.reserve(kFrameCapacity);
    _pickUpBoosts.reserve(kFrameCapacity);
    _shots.reserve(kFrameCapacity);
}

void MatchEffects::onEnable() {
    VexloExtensions::addListener(*this, Events::GUN_FIRED, GunFiredHandler(this, &MatchEffects::onGunFired));
    VexloExtensions::addListener(*this, Events::CHARACTER_HIT, CharacterHitHandler(this, &MatchEffects::onCharacterHit));
    VexloExtensions::addListener(*this, Events::GRENADE_BLAST, GrenadeBlastHandler(this, &MatchEffects::onGrenadeBlast));
    VexloExtensions::addListener(*this, Events::PICKED_UP, PickedUpHandler(this, &MatchEffects::onPickedUp));
    VexloExtensions::addListener(*this, Events::CAN_FIGHT, CanFightHandler(this, &MatchEffects::onCanFight));
}

void MatchEffects::onDisable() {
    VexloExtensions::removeListener(*this, Events::GUN_FIRED, GunFiredHandler(this, &MatchEffects::onGunFired));
    VexloExtensions::removeListener(*this, Events::CHARACTER_HIT,
                                    CharacterHitHandler(this, &MatchEffects::onCharacterHit));
    VexloExtensions::removeListener(*this, Events::GRENADE_BLAST,
                                    GrenadeBlastHandler(this, &MatchEffects::onGrenadeBlast));
    VexloExtensions::removeListener(*this, Events::PICKED_UP, PickedUpHandler(this, &MatchEffects::onPickedUp));
    VexloExtensions::removeListener(*this, Events::CAN_FIGHT, CanFightHandler(this, &MatchEffects::onCanFight));
}

void MatchEffects::onGunFired(engine::Object*, Vexlo::Event<EventData::GunFired>& e) {
    // The shotgun's blasts of one frame sound as one.
    const bool shotgunHeard = std::find(_shots.begin(), _shots.end(), GunType::shotgun) != _shots.end();
    if (e.data().gun == GunType::shotgun && shotgunHeard) return;
    _shots.push_back(e.data().gun);
}

void MatchEffects::onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>& e) {
    // Pellets striking one character in the same frame are one hit.
    engine::SceneObject* character = e.data().character;
    const bool heard = std::any_of(_hits.begin(), _hits.end(),
                                   [character](const EventData::CharacterHit& h) { return h.character == character; });
    if (!heard) _hits.push_back(e.data());
}

void MatchEffects::onGrenadeBlast(engine::Object*, Vexlo::Event<EventData::GrenadeBlast>&) { ++_blasts; }

void MatchEffects::onPickedUp(engine::Object*, Vexlo::Event<EventData::PickedUp>& e) {
    // A bot's pick-ups are not the player's business.
    if (e.data().byPlayer) _pickUpBoosts.push_back(e.data().powerUp && _night);
}

void MatchEffects::onCanFight(engine::Object*, Vexlo::Event<bool>& e) { _night = e.data(); }

void MatchEffects::lateUpdate() {
    for (const EventData::CharacterHit& hit : _hits) GameFeedback::characterHit(hit.player);
    for (int i = 0; i < _blasts; ++i) GameFeedback::grenadeExploded();
    for (const bool boost : _pickUpBoosts) boost ? GameFeedback::boosted() : GameFeedback::pickedUp();
    for (const GunType gun : _shots) GameFeedback::gunFired(gun);
    _hits.clear();
    _blasts = 0;
    _pickUpBoosts.clear();
    _shots.clear();
}

}  // namespace game
