#pragma once
// The data type of each game event, as listed in Events.h. Sender and handlers must use the same
// type, or the dispatcher reports a mismatch instead of calling the handler.

namespace engine {
class Object;
class SceneObject;
class Transform;
}  // namespace engine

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
};
