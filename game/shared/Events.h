#pragma once
// The game's event names; each value is its own name. The framework's own (the contact, level,
// start and player events) come from core/EventNames.h, so `Events::` names them all.

#include "core/EventNames.h"

/// Sent globally, except the four contact events, which are propagated up the hierarchy.
/// Data types (a handler of another type is not called): `bool` for CAN_FIGHT;
/// `engine::Transform*` (the player's) for PLAYER_INITIALIZED and GO_AROUND_PLAYER;
/// `engine::SceneObject*` (the dead bot) for ENEMY_KILLED; `engine::Collider*` /
/// `const engine::Collision*` for the contact events; `engine::Object*` (the sending component,
/// read by nobody) for the level and spawn events; the feedback events (GUN_FIRED ... PICKED_UP)
/// carry the structs of EventData.h. Names stay within 15 characters: the event keeps its name
/// in a string, and longer ones would allocate on every send.
struct Events : Vexlo::Events {
    static constexpr const char* SPAWN_COLLECTABLES = "SPAWN_COLLECTABLES";
    static constexpr const char* SPAWN_ENEMY = "SPAWN_ENEMY";
    static constexpr const char* CLOSE_COLLECTABLES = "CLOSE_COLLECTABLES";
    static constexpr const char* CAN_FIGHT = "CAN_FIGHT";
    static constexpr const char* ENEMY_KILLED = "ENEMY_KILLED";
    static constexpr const char* GO_AROUND_PLAYER = "GO_AROUND_PLAYER";
    /// GunController, once per shot (one for a shotgun's three pellets).
    static constexpr const char* GUN_FIRED = "GUN_FIRED";
    /// PlayerController and EnemyController, when damage lowers a character's health.
    static constexpr const char* CHARACTER_HIT = "CHARACTER_HIT";
    /// Projectile, when a grenade lands (whether or not it struck a character).
    static constexpr const char* GRENADE_BLAST = "GRENADE_BLAST";
    /// Collectable, when a character collects it.
    static constexpr const char* PICKED_UP = "PICKED_UP";
};
