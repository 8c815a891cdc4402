#pragma once
// The data type of each game event, as listed in Events.h. Sender and handlers must use the same
// type, or the dispatcher reports a mismatch instead of calling the handler.

#include "engine/base/Math.h"

namespace engine {
class Object;
class SceneObject;
class Transform;
}  // namespace engine

// The weapons' own enum (game/weapons/GunType.h); declared here so shared stays below weapons.
enum class GunType;

struct EventData {
    /// LEVEL_LOADED, LEVEL_FAILED, LEVEL_COMPLETED, SPAWN_COLLECTABLES, SPAWN_ENEMY,
    /// CLOSE_COLLECTABLES, GAME_STARTED: the sending component (or null); read by nobody.
    using None = engine::Object*;
    /// CAN_FIGHT: false at the start of a day, true at the start of a night.
    using CanFight = bool;
    /// PLAYER_INITIALIZED: the player's transform.
    using PlayerInitialized = engine::Transform*;
    /// ENEMY_KILLED: the dead bot's scene object.
    using EnemyKilled = engine::SceneObject*;
    /// GO_AROUND_PLAYER: the player's transform.
    using GoAroundPlayer = engine::Transform*;

    /// GUN_FIRED: the kind of gun and the character holding it.
    struct GunFired {
        GunType gun;
        engine::SceneObject* shooter;
    };
    /// CHARACTER_HIT: the damaged character, and whether it is the player (else a bot).
    struct CharacterHit {
        engine::SceneObject* character;
        bool player;
    };
    /// GRENADE_BLAST: where the grenade landed.
    using GrenadeBlast = engine::Vector3;
    /// PICKED_UP: the pick-up, who took it (the player or a bot) and whether it is a power-up.
    struct PickedUp {
        engine::SceneObject* pickUp;
        engine::SceneObject* collector;
        bool byPlayer;
        bool powerUp;
    };
};
