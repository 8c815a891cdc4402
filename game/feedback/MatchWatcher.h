#pragma once
// Hears the match without changing it: shots, hits, pick-ups and grenade blasts send no event, so
// this component notices them in the match's own state once per frame and calls GameFeedback.
//   - a new projectile is a shot: pellets (one sound per frame for the three of a shotgun blast),
//     grenades, or bullets (the rifle's when the nearest character holds a rifle, else the pistol's);
//   - a grenade that has hit something is a blast;
//   - a drop in the health of the player or of a bot (objects tagged "Enemy") is a hit;
//   - a pick-up collected near the player is a pick-up, or a boost for a night-time power-up.
// New components are found by walking only the registry's newest slots (instance ids grow), so
// a frame costs little however large the level is.
// Menu buttons get a click sound: buttons are looked up again whenever a level loads or ends.

#include <utility>
#include <vector>

#include "core/Event.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class Projectile;
class Collectable;
class IDamageable;

namespace engine {
class Button;
}

namespace game {

class MatchWatcher : public engine::Component {
public:
    /// A pick-up collected within this distance of the player (metres) is the player's.
    static constexpr float kPickUpReach = 2.5f;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void lateUpdate() override;

private:
    struct Watched {
        engine::Ref<engine::Component> component;
        IDamageable* damageable;
        int lastHealth;
    };
    void scanNewComponents();
    void noticeProjectile(Projectile& projectile, bool& pelletHeard);
    void hookButtons();
    void checkHealth();
    void checkGrenades();
    void checkPickUps();
    [[nodiscard]] bool nearestHoldsRifle(const engine::Vector3& at) const;

    void onPlayerInitialized(engine::Object*, Vexlo::Event<engine::Transform*>& e);
    void onCanFight(engine::Object*, Vexlo::Event<bool>& e);
    void onLevelChange(engine::Object*, Vexlo::Event<engine::Object*>& e);

    int _lastSeenId = 0;
    bool _primed = false;
    bool _night = false;
    bool _buttonsDirty = true;
    engine::Ref<engine::Transform> _player;
    std::vector<Watched> _characters;
    std::vector<engine::Ref<Projectile>> _grenades;
    std::vector<std::pair<engine::Ref<Collectable>, engine::Vector3>> _pickUps;
    std::vector<engine::Ref<engine::Button>> _hookedButtons;
};

}  // namespace game
