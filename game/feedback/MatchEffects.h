#pragma once
// Turns the match's feedback events (GUN_FIRED, CHARACTER_HIT, GRENADE_BLAST, PICKED_UP) into
// sounds and vibrations, played together at the end of the frame they happened in. The effects'
// random pitch and volume draw from the engine's one random source, so playing them in the middle
// of the match's update would shift every later draw of the match and change a seeded run.
// Within a frame: hits (one per character), blasts, the player's pick-ups, then shots (one for all
// shotgun blasts).

#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/scene/Component.h"
#include "game/shared/EventData.h"
#include "game/weapons/GunType.h"

namespace game {

class MatchEffects : public engine::Component {
public:
    MatchEffects();
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void onGunFired(engine::Object*, Vexlo::Event<EventData::GunFired>& e);
    void onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>& e);
    void onGrenadeBlast(engine::Object*, Vexlo::Event<EventData::GrenadeBlast>& e);
    void onPickedUp(engine::Object*, Vexlo::Event<EventData::PickedUp>& e);
    void onCanFight(engine::Object*, Vexlo::Event<bool>& e);

    /// What the frame has heard so far; kept with its capacity, so a frame allocates nothing.
    std::vector<EventData::CharacterHit> _hits;
    int _blasts = 0;
    std::vector<bool> _pickUpBoosts;
    std::vector<GunType> _shots;
    bool _night = false;
    Vexlo::EventSubscriptions _subscriptions;
};

}  // namespace game
