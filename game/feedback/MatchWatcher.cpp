/*
 * Works out what happened in a match by comparing the world with what was noted on the previous
 * frame, and plays the matching effects. scanNewComponents() fills the watch lists and sounds new
 * projectiles, while the check methods look for lost health, spent grenades and pick-ups no longer
 * available. The checks run before the scan, so an object found in one frame is first compared in
 * the next. Events supply the rest: the player, the night flag and the moments to look for new
 * buttons.
 */
#include "game/feedback/MatchWatcher.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/VexloExtensions.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "game/feedback/GameFeedback.h"
#include "game/pickups/Collectable.h"
#include "game/shared/Events.h"
#include "game/shared/IDamageable.h"
#include "game/weapons/Projectile.h"

namespace game {

namespace {

using Vexlo::VexloExtensions;
using Signal = Vexlo::EventHandler<engine::Object*>;
constexpr const char* kEnemyTag = "Enemy";
/// Gun shots by the name of the gun model a character holds (the guns' templates).
constexpr const char* kRifleName = "Rifle";

// Searching backwards from position 0 can match only at the start: "Pellet 2" passes for "Pellet",
// "Big Pellet" does not.
bool nameStartsWith(const engine::SceneObject& object, const char* prefix) {
    return object.name().rfind(prefix, 0) == 0;
}

}  // namespace

void MatchWatcher::onEnable() {
    VexloExtensions::addListener(*this, Events::PLAYER_INITIALIZED,
                                 Vexlo::EventHandler<engine::Transform*>(this, &MatchWatcher::onPlayerInitialized));
    VexloExtensions::addListener(*this, Events::CAN_FIGHT, Vexlo::EventHandler<bool>(this, &MatchWatcher::onCanFight));
    VexloExtensions::addListener(*this, Events::LEVEL_LOADED, Signal(this, &MatchWatcher::onLevelChange));
    VexloExtensions::addListener(*this, Events::LEVEL_COMPLETED, Signal(this, &MatchWatcher::onLevelChange));
    VexloExtensions::addListener(*this, Events::LEVEL_FAILED, Signal(this, &MatchWatcher::onLevelChange));
}

// Each removal builds the same handler that onEnable() added, so a listener added there needs its
// counterpart here.
void MatchWatcher::onDisable() {
    VexloExtensions::removeListener(*this, Events::PLAYER_INITIALIZED,
                                    Vexlo::EventHandler<engine::Transform*>(this, &MatchWatcher::onPlayerInitialized));
    VexloExtensions::removeListener(*this, Events::CAN_FIGHT,
                                    Vexlo::EventHandler<bool>(this, &MatchWatcher::onCanFight));
    VexloExtensions::removeListener(*this, Events::LEVEL_LOADED, Signal(this, &MatchWatcher::onLevelChange));
    VexloExtensions::removeListener(*this, Events::LEVEL_COMPLETED, Signal(this, &MatchWatcher::onLevelChange));
    VexloExtensions::removeListener(*this, Events::LEVEL_FAILED, Signal(this, &MatchWatcher::onLevelChange));
}

void MatchWatcher::start() {
    // What exists before the first frame is the scene as loaded, not something that happened.
    scanNewComponents();
    _grenades.clear();
    // Set after the scan, which tests it before sounding a projectile; characters and pick-ups are
    // noted either way.
    _primed = true;
}

void MatchWatcher::onPlayerInitialized(engine::Object*, Vexlo::Event<engine::Transform*>& e) {
    _player = e.data();
    engine::SceneObject* object = e.data() ? &e.data()->sceneObject() : nullptr;
    auto* damageable = object ? object->getComponent<IDamageable>() : nullptr;
    if (!damageable) return;
    // The cast reaches the component side of the same object. Its reference tells whether the
    // object still lives, which the plain IDamageable pointer cannot.
    auto* component = dynamic_cast<engine::Component*>(damageable);
    // The event may come again for a character already watched; a second entry would sound each of
    // its hits twice.
    std::erase_if(_characters, [component](const Watched& w) { return w.component.get() == component; });
    _characters.push_back({component, damageable, damageable->health()});
}

void MatchWatcher::onCanFight(engine::Object*, Vexlo::Event<bool>& e) { _night = e.data(); }

// Only a flag is set, so several level events in one frame cost a single search for buttons.
void MatchWatcher::onLevelChange(engine::Object*, Vexlo::Event<engine::Object*>&) { _buttonsDirty = true; }

void MatchWatcher::lateUpdate() {
    checkHealth();
    checkGrenades();
    checkPickUps();
    scanNewComponents();
    // Comes after the scan, so a button found in this frame gets its click in the same frame.
    if (_buttonsDirty) hookButtons();
}

void MatchWatcher::scanNewComponents() {
    engine::World& world = engine::World::current();
    // Newest first, back to the first component already seen.
    size_t first = world.componentSlotCount();
    // Relies on newer components having higher ids and later slots. With slots holding ids 5, 7,
    // none and 9 and `_lastSeenId` 7, the walk passes 9 and the empty slot, stops at 7 and leaves
    // `first` at 2.
    while (first > 0) {
        engine::Component* c = world.componentSlot(first - 1);
        if (c && c->instanceId() <= _lastSeenId) break;
        --first;
    }
    // Shared by the whole scan, so all pellets that appeared since the last one make a single
    // shotgun sound.
    bool pelletHeard = false;
    for (size_t i = first; i < world.componentSlotCount(); ++i) {
        engine::Component* c = world.componentSlot(i);
        if (!c) continue;
        _lastSeenId = std::max(_lastSeenId, c->instanceId());
        if (auto* projectile = dynamic_cast<Projectile*>(c)) {
            if (_primed) noticeProjectile(*projectile, pelletHeard);
        } else if (auto* collectable = dynamic_cast<Collectable*>(c)) {
            // The position is stored because the collectable may be gone by the time its place is
            // needed.
            _pickUps.emplace_back(collectable, collectable->transform().position());
        } else if (auto* damageable = dynamic_cast<IDamageable*>(c);
                   damageable && c->sceneObject().compareTag(kEnemyTag)) {
            // Bots enter here by their tag, the player through onPlayerInitialized(). The present
            // health is the baseline, so only a later loss counts as a hit.
            _characters.push_back({c, damageable, damageable->health()});
        } else if (dynamic_cast<engine::Button*>(c)) {
            _buttonsDirty = true;
        }
    }
}

// Infers the gun from the projectile alone: first its type, then its name, and for the remaining
// bullets what the nearest character holds. A grenade is also kept, since checkGrenades() has to
// notice its blast later.
void MatchWatcher::noticeProjectile(Projectile& projectile, bool& pelletHeard) {
    const engine::SceneObject& object = projectile.sceneObject();
    if (projectile._type == Projectile::projectileType::grenade) {
        GameFeedback::gunFired(3);
        _grenades.emplace_back(&projectile);
    } else if (nameStartsWith(object, "Pellet")) {
        if (!pelletHeard) GameFeedback::gunFired(0);
        pelletHeard = true;
    } else {
        GameFeedback::gunFired(nearestHoldsRifle(projectile.transform().position()) ? 2 : 1);
    }
}

// Takes the watched character nearest to the new bullet as the one who fired it. At distances 3
// and 1.5 the second is chosen; on a tie the earlier entry stays.
bool MatchWatcher::nearestHoldsRifle(const engine::Vector3& at) const {
    const engine::SceneObject* nearest = nullptr;
    float best = 0.0f;
    for (const Watched& w : _characters) {
        const engine::Component* c = w.component.get();
        if (!c) continue;
        const float d = glm::length(c->transform().position() - at);
        if (!nearest || d < best) {
            nearest = &c->sceneObject();
            best = d;
        }
    }
    // With nobody to ask, the bullet counts as not from a rifle and gets the other sound.
    if (!nearest) return false;
    // The gun a character holds is its one active child model named after the gun.
    for (const engine::Transform* part : nearest->getComponentsInChildren<engine::Transform>()) {
        const engine::SceneObject& gun = part->sceneObject();
        if (gun.activeInHierarchy() && gun.name().find(kRifleName) != std::string::npos) return true;
    }
    return false;
}

void MatchWatcher::checkHealth() {
    // Must run before the loop: `damageable` is a plain pointer and may not be used once its
    // component is gone.
    std::erase_if(_characters, [](const Watched& w) { return !w.component; });
    for (Watched& w : _characters) {
        const int health = w.damageable->health();
        // Losses between two checks merge into one hit: 100 to 70 sounds once, however many shots
        // caused it. A rise to 90 is silent but becomes the new baseline, so 80 is a hit again.
        if (health < w.lastHealth)
            GameFeedback::characterHit(_player && &w.component->sceneObject() == &_player->sceneObject());
        w.lastHealth = health;
    }
}

void MatchWatcher::checkGrenades() {
    // A grenade that disappears without having been seen as spent is dropped below without a
    // sound.
    for (auto& grenade : _grenades)
        if (grenade && grenade->spent()) {
            GameFeedback::grenadeExploded();
            grenade.reset();
        }
    std::erase_if(_grenades, [](const engine::Ref<Projectile>& g) { return !g; });
}

void MatchWatcher::checkPickUps() {
    for (auto& [pickUp, where] : _pickUps) {
        Collectable* collectable = pickUp.get();
        if (collectable && collectable->available()) {
            where = collectable->transform().position();
            continue;
        }
        // Collected this frame (collecting removes it at the end of the frame); a pick-up that
        // just went away was closed with the day, not collected.
        const bool collected = collectable != nullptr;
        // `where` is the last place noted while the pick-up was still available, so the distance
        // does not depend on the object afterwards.
        const bool byPlayer = _player && glm::length(_player->position() - where) <= kPickUpReach;
        if (collected && byPlayer) {
            if (collectable->isPowerUp() && _night)
                GameFeedback::boosted();
            else
                GameFeedback::pickedUp();
        }
        // Clearing the reference makes the erase below drop the entry, so one pick-up cannot sound
        // again on the next frame.
        pickUp.reset();
    }
    std::erase_if(_pickUps, [](const auto& p) { return !p.first.wasSet() || !p.first; });
}

void MatchWatcher::hookButtons() {
    _buttonsDirty = false;
    std::erase_if(_hookedButtons, [](const engine::Ref<engine::Button>& b) { return !b; });
    for (engine::Button* button : engine::World::current().findObjectsOfType<engine::Button>(true)) {
        // Without this check a button that stays through a level change would get another listener
        // each time, and one press would click several times.
        const bool hooked = std::any_of(_hookedButtons.begin(), _hookedButtons.end(),
                                        [button](const engine::Ref<engine::Button>& b) { return b.get() == button; });
        if (hooked) continue;
        // A static call: it stays harmless whatever outlives whom.
        button->onClick.addListener([] { GameFeedback::buttonClicked(); });
        _hookedButtons.emplace_back(button);
    }
}

}  // namespace game
