#pragma once
// The event names the framework itself sends or listens to; each value is its own name. The game
// adds its own names to these (game/shared/Events.h), so game code names them all as `Events::`.

namespace Vexlo {

/// Data types (a handler of another type is not called): `engine::Collider*` /
/// `const engine::Collision*` for the four contact events, which are propagated up the hierarchy;
/// `engine::Transform*` (the player's) for PLAYER_INITIALIZED; `engine::Object*` (the sending
/// component) for the level events and GAME_STARTED. Names stay within 15 characters: the event
/// keeps its name in a string, and longer ones would allocate on every send.
struct Events {
    static constexpr const char* ON_COLLISION_ENTER = "ON_COLLISION_ENTER";
    static constexpr const char* ON_COLLISION_EXIT = "ON_COLLISION_EXIT";
    static constexpr const char* ON_TRIGGER_ENTER = "ON_TRIGGER_ENTER";
    static constexpr const char* ON_TRIGGER_EXIT = "ON_TRIGGER_EXIT";
    static constexpr const char* LEVEL_LOADED = "LEVEL_LOADED";
    static constexpr const char* LEVEL_FAILED = "LEVEL_FAILED";
    static constexpr const char* LEVEL_COMPLETED = "LEVEL_COMPLETED";
    static constexpr const char* GAME_STARTED = "GAME_STARTED";
    static constexpr const char* PLAYER_INITIALIZED = "PLAYER_INITIALIZED";
};

}  // namespace Vexlo
