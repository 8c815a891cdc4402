/*
 * Writes a small asset tree to disk before a test, points the asset database at it and lets tests
 * spawn characters and pick-ups from it by path. The JSON constants form one linked set: pick-ups
 * name gun templates, characters list those templates beside their own gun children, and guns name
 * data assets that name the bullet. SetUp runs no frames itself, so a test spawns what it needs
 * and then calls frames to let components start. TearDown empties the asset database again before
 * the next test.
 */
#pragma once
// A small match world for the combat tests: a dispatcher, a walkable ground with its navigation
// mesh, a grave container, and a content folder with guns, pick-ups, a player and a bot written
// the way the game's own documents are.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "game/bots/CombatTypes.h"
#include "tests/game/support/CombatSupport.h"
#include "tests/support/EngineFixture.h"

namespace combat_testing {

inline constexpr const char* kPistolData = R"({"type": "VexloCore.GunSO", "fields": {
  "type": 1, "projectilePrefab": {"prefab": "templates/Bullet.prefab.json"},
  "projectileSpeed": 3, "projectileLifeTime": 2, "fireDelay": 0.5, "gunBaseDamage": 1}})";

// The base damage of 0 differs from the pistol's 1, so a shotgun pellet carries just the bullet's
// 5 plus the character's bonus.
inline constexpr const char* kShotgunData = R"({"type": "VexloCore.GunSO", "fields": {
  "type": 0, "projectilePrefab": {"prefab": "templates/Bullet.prefab.json"},
  "projectileSpeed": 10, "projectileLifeTime": 1, "fireDelay": 0.8, "gunBaseDamage": 0}})";

// Gravity is off and the collider is a trigger, so a bullet flies level and reports contacts
// instead of pushing what it meets.
inline constexpr const char* kBullet = R"({"root": {"name": "Bullet", "components": [
  {"type": "engine.SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.1}},
  {"type": "engine.Rigidbody", "fields": {"_useGravity": false}},
  {"type": "Projectile", "fields": {"_type": 0, "damage": 5}}]}})";

// Gun templates: what a gun pick-up names; characters match them against their own list.
inline constexpr const char* kPistolGun = R"({"root": {"name": "PistolGun"}})";
// A bare object is enough, because the template serves as a key for the match and the visible
// model is the character's own child.
inline constexpr const char* kShotgunGun = R"({"root": {"name": "ShotgunGun"}})";

inline constexpr const char* kShotgunPickup = R"({"root": {"name": "ShotgunPickup", "layer": 9, "components": [
  {"type": "engine.SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.5}},
  {"type": "Collectable", "fields": {"gun": {"prefab": "templates/ShotgunGun.prefab.json"}}}]}})";

inline constexpr const char* kHealthPickup = R"({"root": {"name": "HealthPickup", "layer": 9, "components": [
  {"type": "engine.SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.5}},
  {"type": "Collectable", "fields": {"plusHealth": 20}}]}})";

inline constexpr const char* kDamagePickup = R"({"root": {"name": "DamagePickup", "layer": 9, "components": [
  {"type": "engine.SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.5}},
  {"type": "Collectable", "fields": {"plusDamage": 3}}]}})";

// The parts every character has: a health bar, a body, a shadow, two gun models (pistol in hand),
// the grave parts hidden below the ground and a hit box.
inline constexpr const char* kCharacterChildren = R"(
  {"name": "HealthBar", "id": "bar", "transform": {"position": {"y": 2.5}},
   "components": [{"type": "HealthBar", "fields": {"health": {"ref": "fill"}}}],
   "children": [{"name": "Fill", "id": "fill", "transform": {"type": "engine.RectTransform"},
                 "components": [{"type": "engine.Image"}]}]},
  {"name": "Model", "id": "model"},
  {"name": "Shadow", "id": "shadow"},
  {"name": "Pistol", "id": "pistol", "transform": {"position": {"y": 1}},
   "components": [{"type": "Gun", "fields": {"gunSO": {"asset": "data/Pistol.asset.json"}}}],
   "children": [{"name": "Muzzle", "transform": {"position": {"z": 0.8}}}]},
  {"name": "Shotgun", "id": "shotgun", "active": false, "transform": {"position": {"y": 1}},
   "components": [{"type": "Gun", "fields": {"gunSO": {"asset": "data/Shotgun.asset.json"}}}],
   "children": [{"name": "Muzzle", "transform": {"position": {"z": 0.8}}}]},
  {"name": "GraveHolder", "children": [{"name": "Grave", "id": "grave", "transform": {"position": {"y": -3}}}]},
  {"name": "HeadHolder", "children": [{"name": "GraveHead", "id": "graveHead", "transform": {"position": {"y": -3}}}]},
  {"name": "HitBox", "id": "hitbox", "layer": 10, "transform": {"position": {"y": 1}},
   "components": [{"type": "engine.CapsuleCollider", "fields": {"_isTrigger": true}}, {"type": "HitBox"}]})";

// The shared children are spliced into the array as bare list items, and the refs above resolve to
// the ids inside them, so renaming an id there means changing both characters. _guns and
// _gunPrefabs must keep the same order, since a gun is found by its position in the lists. The
// agent's speed of 5 differs from _playerSpeed on purpose of the speed check in the player tests.
inline const std::string kPlayer = std::string(R"({"root": {"name": "Player", "tag": "Player", "layer": 7, "components": [
  {"type": "engine.CapsuleCollider", "fields": {"_center": {"y": 1}}},
  {"type": "engine.Rigidbody", "fields": {"_isKinematic": true, "_useGravity": false}},
  {"type": "engine.NavAgent", "fields": {"_speed": 5, "_angularSpeed": 360}},
  {"type": "GunController", "id": "guns"},
  {"type": "PlayerController", "fields": {"_playerSpeed": 6, "_shootRange": 5,
    "_healthBar": {"ref": "bar"}, "_gunController": {"ref": "guns"},
    "_guns": [{"ref": "pistol"}, {"ref": "shotgun"}],
    "_gunPrefabs": [{"prefab": "templates/PistolGun.prefab.json"}, {"prefab": "templates/ShotgunGun.prefab.json"}],
    "_activeGun": {"ref": "pistol"}, "_playerModel": {"ref": "model"}, "_shadow": {"ref": "shadow"},
    "_playerMaxHealth": 100, "_currentDamage": 2, "_grave": {"ref": "grave"}, "_graveHead": {"ref": "graveHead"}}}],
  "children": [)") + kCharacterChildren + R"(]}})";

// The bot reuses the same children and adds an emoji and a name label, hence the comma that opens
// the text after the splice. Its controller also refers to the hit box, which the player's
// document leaves unreferenced.
inline const std::string kBot = std::string(R"({"root": {"name": "Bot", "tag": "Enemy", "layer": 11, "components": [
  {"type": "engine.CapsuleCollider", "fields": {"_center": {"y": 1}}},
  {"type": "engine.Rigidbody", "fields": {"_isKinematic": true, "_useGravity": false}},
  {"type": "engine.NavAgent", "fields": {"_speed": 4, "_angularSpeed": 240}},
  {"type": "GunController"},
  {"type": "EnemyController", "fields": {"_minOrbit": 2, "_maxOrbit": 4, "_lootRange": 6,
    "_guns": [{"ref": "pistol"}, {"ref": "shotgun"}],
    "_gunPrefabs": [{"prefab": "templates/PistolGun.prefab.json"}, {"prefab": "templates/ShotgunGun.prefab.json"}],
    "_activeGun": {"ref": "pistol"}, "_hitbox": {"ref": "hitbox"}, "_enemyModel": {"ref": "model"},
    "_emoji": {"ref": "emoji"}, "_shadow": {"ref": "shadow"}, "_enemyMaxHealth": 50, "_damageIncrease": 1,
    "_shootRange": 6, "name": {"ref": "label"}, "_grave": {"ref": "grave"}, "_graveHead": {"ref": "graveHead"}}}],
  "children": [)") + kCharacterChildren + R"(,
  {"name": "Emoji", "id": "emoji"},
  {"name": "Label", "transform": {"type": "engine.RectTransform"},
   "components": [{"type": "engine.Canvas", "fields": {"renderMode": 1}}],
   "children": [{"name": "Name", "id": "label", "transform": {"type": "engine.RectTransform"},
                 "components": [{"type": "engine.Text", "fields": {"text": "Bot"}}]}]}]}})";

class CombatFixture : public testing_support::EngineFixture {
protected:
    // The engine comes up first, then the component types, since the templates refer to components
    // by type name. The dispatcher is created before the recorder and before anything a test
    // spawns, so that events have somewhere to go.
    void SetUp() override {
        EngineFixture::SetUp();
        CombatTypes::registerAll();
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        const auto root = dataDir() / "assets";
        write(root, "data/Pistol.asset.json", kPistolData);
        write(root, "data/Shotgun.asset.json", kShotgunData);
        write(root, "templates/Bullet.prefab.json", kBullet);
        write(root, "templates/PistolGun.prefab.json", kPistolGun);
        write(root, "templates/ShotgunGun.prefab.json", kShotgunGun);
        write(root, "templates/ShotgunPickup.prefab.json", kShotgunPickup);
        write(root, "templates/HealthPickup.prefab.json", kHealthPickup);
        write(root, "templates/DamagePickup.prefab.json", kDamagePickup);
        write(root, "templates/Player.prefab.json", kPlayer);
        write(root, "templates/Bot.prefab.json", kBot);
        // Paths such as templates/Player.prefab.json are resolved against this folder, so a test
        // that adds templates of its own has to write them below the same root.
        engine::AssetDatabase::setRoot(root);

        engine::SceneObject& ground = makeObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0 and characters can
        // be spawned at height zero. It reaches 30 units from the origin along x and z.
        ground.addComponent<engine::BoxCollider>().setSize({60, 1, 60});
        // The mask 1 is bit 0 alone, which keeps the characters, pick-ups and hit boxes on layers
        // 7 and 9 to 11 out of the navigation mesh.
        ground.addComponent<engine::NavMeshSurface>().layerMask = 1;
        graves = &makeObject("Graves");
        // The tag marks the container under which the player's grave is found after death, so that
        // it can outlive the character.
        graves->setTag("GraveParent");
        recorder = &makeObject("Recorder").addComponent<EventRecorder>();
    }
    // The asset database is reached through static calls and is not part of the fixture, so it has
    // to be emptied by hand. Tests write different text to the same path, as the spawner template
    // does for its two night modes, and a loaded copy must not carry over. Assets and root are
    // released before the engine goes down, the reverse of SetUp.
    void TearDown() override {
        engine::AssetDatabase::unloadAll();
        engine::AssetDatabase::setRoot(std::nullopt);
        EngineFixture::TearDown();
    }
    // Missing folders are created and an existing file is replaced. The temporary stream closes at
    // the end of its statement, so the text is on disk and can be loaded as soon as the call
    // returns.
    static void write(const std::filesystem::path& root, const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // The new object has no parent, so the given position is a world position. The world owns it,
    // and the reference lasts until the object is destroyed.
    engine::SceneObject& spawn(const std::string& templatePath, engine::Vector3 at) {
        return engine::instantiate(engine::AssetDatabase::loadPrefab(templatePath),
                                   {.position = at, .rotation = std::nullopt, .parent = nullptr});
    }
    /// Physics-step sized frames, so every frame has exactly one fixed step.
    void frames(int n) { step(n, engine::Time::fixedDeltaTime()); }

    // Both pointers refer to objects of the test's world: they are set at the end of SetUp, are
    // not owned here and must not be used after TearDown.
    engine::SceneObject* graves = nullptr;
    EventRecorder* recorder = nullptr;
};

}  // namespace combat_testing
