/*
 * Splits feedback into two steps: the event handlers only note what happened, and lateUpdate()
 * plays the notes and empties them. Duplicates are merged on entry, so lateUpdate() can play each
 * note as it stands. Of the state the handlers write, `_night` alone outlives the frame, as it
 * holds until the next CAN_FIGHT.
 */
#include "game/feedback/MatchEffects.h"

#include <algorithm>

#include "game/feedback/GameFeedback.h"
#include "game/shared/Events.h"

namespace game {

namespace {

/// More than a busy frame holds; beyond it the lists grow.
constexpr size_t kFrameCapacity = 32;

}  // namespace

MatchEffects::MatchEffects() {
    _subscriptions.on(Events::GUN_FIRED, this, &MatchEffects::onGunFired)
        .on(Events::CHARACTER_HIT, this, &MatchEffects::onCharacterHit)
        .on(Events::GRENADE_BLAST, this, &MatchEffects::onGrenadeBlast)
        .on(Events::PICKED_UP, this, &MatchEffects::onPickedUp)
        .on(Events::CAN_FIGHT, this, &MatchEffects::onCanFight);
}

void MatchEffects::awake() {
    _hits.reserve(kFrameCapacity);
    _pickUpBoosts.reserve(kFrameCapacity);
    _shots.reserve(kFrameCapacity);
}

void MatchEffects::onEnable() { _subscriptions.subscribe(*this); }

void MatchEffects::onDisable() { _subscriptions.unsubscribe(); }

void MatchEffects::onGunFired(engine::Object*, Vexlo::Event<EventData::GunFired>& e) {
    // The shotgun's blasts of one frame sound as one.
    const bool shotgunHeard = std::find(_shots.begin(), _shots.end(), GunType::shotgun) != _shots.end();
    // Other guns are not merged: three pistol shots and five shotgun blasts in one frame leave
    // four entries.
    if (e.data().gun == GunType::shotgun && shotgunHeard) return;
    _shots.push_back(e.data().gun);
}

void MatchEffects::onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>& e) {
    // Pellets striking one character in the same frame are one hit.
    engine::SceneObject* character = e.data().character;
    // Characters are compared by address, and the first hit's data stands for the later ones.
    const bool heard = std::any_of(_hits.begin(), _hits.end(),
                                   [character](const EventData::CharacterHit& h) { return h.character == character; });
    if (!heard) _hits.push_back(e.data());
}

// Blasts are not merged, so two grenades in one frame give two sounds and two vibrations.
void MatchEffects::onGrenadeBlast(engine::Object*, Vexlo::Event<EventData::GrenadeBlast>&) { ++_blasts; }

// The night flag is read at the moment of the pick-up, so a phase change later in the frame does
// not alter which sound it gets.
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
    // Without this clearing, the same effects would play again every frame.
    _hits.clear();
    _blasts = 0;
    _pickUpBoosts.clear();
    _shots.clear();
}

}  // namespace game
