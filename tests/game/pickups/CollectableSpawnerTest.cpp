/*
 * Drives pick-ups through a spawner built from a JSON template: a spawn event fills its container,
 * a closing event hides or destroys that container, and collecting a pick-up reports it and
 * removes it. The tests steer the spawner mostly through dispatcher events and then read the
 * container's pick-ups back by index, so they depend on the order in which a set is built. Frames
 * have to run before finished tweens, respawned power-ups or destroyed objects can be observed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/World.h"
#include "game/pickups/Collectable.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/daynight/PowerUpSpawner.h"
#include "game/daynight/StateController.h"
#include "game/shared/Events.h"
#include "tests/game/support/CombatFixture.h"

using namespace engine;
using combat_testing::send;

namespace {

// A spawner with four spawn points; one set is a gun (chosen from two) and two boosts.
std::string spawnerDocument(bool destroyAtNight) {
    // Entry 0 of the collectable list is null because the gun drawn from _guns takes that place in
    // a set; health and damage follow as entries 1 and 2. The shotgun, health and damage templates
    // come from the fixture's SetUp, while the pistol pick-up has to be written by the test class.
    return std::string(R"({"root": {"name": "Spawner", "components": [{"type": "CollectableSpawner", "fields": {
      "_spawnPoints": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}, {"ref": "d"}],
      "_collectablePrefabs": [null, {"prefab": "templates/HealthPickup.prefab.json"},
                              {"prefab": "templates/DamagePickup.prefab.json"}],
      "_guns": [{"prefab": "templates/ShotgunPickup.prefab.json"}, {"prefab": "templates/PistolPickup.prefab.json"}],
      "destroyCollactable": )") + (destroyAtNight ? "true" : "false") + R"(}}],
      "children": [
        {"name": "Container", "components": [{"type": "engine.TweenComponent",
          "fields": {"property": 2, "useFrom": true, "from": {"x": 0, "y": 0, "z": 0}, "to": {"x": 1, "y": 1, "z": 1},
                     "duration": 0.3}}]},
        {"name": "A", "id": "a", "transform": {"position": {"x": -10, "z": -10}}},
        {"name": "B", "id": "b", "transform": {"position": {"x": 10, "z": -10}}},
        {"name": "C", "id": "c", "transform": {"position": {"x": -10, "z": 10}}},
        {"name": "D", "id": "d", "transform": {"position": {"x": 10, "y": 2, "z": 10}}}]}})";
}

constexpr const char* kPistolPickup = R"({"root": {"name": "PistolPickup", "layer": 9, "components": [
  {"type": "engine.SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.5}},
  {"type": "Collectable", "fields": {"gun": {"prefab": "templates/PistolGun.prefab.json"}}}]}})";

class CollectableSpawnerTest : public combat_testing::CombatFixture {
protected:
    // Both templates are written before the spawn, since the spawner's document refers to the
    // pistol pick-up by path. Spawning at the origin makes the spawn point positions in the
    // document world positions as well.
    CollectableSpawner& spawner(bool destroyAtNight = false) {
        write(dataDir() / "assets", "templates/PistolPickup.prefab.json", kPistolPickup);
        write(dataDir() / "assets", "templates/Spawner.prefab.json", spawnerDocument(destroyAtNight));
        return *spawn("templates/Spawner.prefab.json", {0, 0, 0}).getComponent<CollectableSpawner>();
    }
    // The argument true keeps inactive objects in the result, so pick-ups can still be counted
    // while the container is hidden at night.
    static std::vector<Collectable*> pickups(const CollectableSpawner& s) {
        return s.container()->sceneObject().getComponentsInChildren<Collectable>(true);
    }
};

TEST_F(CollectableSpawnerTest, EachDaySpawnPointGetsAFullSetWithItsOwnRandomGun) {
    CollectableSpawner& s = spawner();
    send(Events::SPAWN_COLLECTABLES);
    auto all = pickups(s);
    ASSERT_EQ(all.size(), 12u);
    std::set<std::string> guns;
    // Four spawn points with three entries give 12 pick-ups, stored set after set: for set 2 the
    // gun is at index 6, health at 7 and damage at 8.
    for (size_t set = 0; set < 4; ++set) {
        EXPECT_TRUE(all[set * 3]->gun) << set;
        guns.insert(all[set * 3]->sceneObject().name());
        EXPECT_EQ(all[set * 3 + 1]->plusHealth, 20);
        EXPECT_EQ(all[set * 3 + 2]->plusDamage, 3);
    }
    // With this seed both guns are drawn over the four sets.
    EXPECT_EQ(guns.size(), 2u);
    // Set D at (10, 2, 10): entry 0 at (-1.5, +1.5), 1 at (+1.5, -1.5), 2 at (-1.5, -1.5), 0.5 up.
    const Vector3 expected[] = {{8.5f, 2.5f, 11.5f}, {11.5f, 2.5f, 8.5f}, {8.5f, 2.5f, 8.5f}};
    // The container sits at the origin, so local places are world places once it has appeared.
    frames(20);
    // D is the fourth set, so its entries start at index 9. The container's tween takes 0.3
    // seconds, which the frames above have to outlast before world positions are compared.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(all[9 + i]->transform().position(), expected[i]) << i;
    // Days add sets; nothing from the day before is removed.
    send(Events::SPAWN_COLLECTABLES);
    EXPECT_EQ(pickups(s).size(), 24u);
}

TEST_F(CollectableSpawnerTest, LaterEntriesShareTheSecondAndThirdPlaces) {
    CollectableSpawner& s = spawner();
    const Vector3 p{0, 0, 0};
    // Index 3 falls back to the place of 1 and index 4 to that of 2, so in a longer set the later
    // pick-ups lie on top of earlier ones.
    EXPECT_EQ(s.setPosition(p, 3), s.setPosition(p, 1));
    EXPECT_EQ(s.setPosition(p, 4), s.setPosition(p, 2));
}

TEST_F(CollectableSpawnerTest, NightHidesTheContainerAndAKilledBotStillLeavesASetInIt) {
    CollectableSpawner& s = spawner();
    send(Events::SPAWN_COLLECTABLES);
    frames(20);
    send(Events::CLOSE_COLLECTABLES);
    EXPECT_FALSE(s.container()->sceneObject().activeSelf());
    SceneObject& bot = makeObject("DeadBot");
    bot.transform().setPosition({3, 0, 4});
    send<EventData::EnemyKilled>(Events::ENEMY_KILLED, &bot);
    auto all = pickups(s);
    // The day's 12 pick-ups plus one set of three for the bot. Index 12 is that set's gun, placed
    // at (3 - 1.5, 0 + 0.5, 4 + 1.5).
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all[12]->transform().localPosition(), Vector3(1.5f, 0.5f, 5.5f));
    // The hidden container is enough to make this false, because activeInHierarchy takes the
    // parents into account.
    EXPECT_FALSE(all[12]->sceneObject().activeInHierarchy());
}

TEST_F(CollectableSpawnerTest, NightCanDestroyTheContainerInstead) {
    CollectableSpawner& s = spawner(true);
    send(Events::SPAWN_COLLECTABLES);
    // A Ref turns false once its object is destroyed, so the check after the frame needs no access
    // to the dead container.
    Ref<SceneObject> box(&s.container()->sceneObject());
    send(Events::CLOSE_COLLECTABLES);
    frames(1);
    EXPECT_FALSE(box);
    EXPECT_EQ(world().findObjectsOfType<Collectable>(true).size(), 0u);
}

TEST_F(CollectableSpawnerTest, CollectingAnOrdinaryPickUpRemovesItOnce) {
    CollectableSpawner& s = spawner();
    send(Events::SPAWN_COLLECTABLES);
    // Index 1 is the health pick-up of the first set, which is not marked as a power-up.
    Collectable& c = *pickups(s)[1];
    EXPECT_TRUE(c.available());
    auto& picked = combat_testing::recordEvent<EventData::PickedUp>(Events::PICKED_UP);
    SceneObject& taker = makeObject("Taker");
    c.collect(taker, true);
    ASSERT_EQ(picked.sent.size(), 1u);
    EXPECT_EQ(picked.sent[0].pickUp, &c.sceneObject());
    EXPECT_EQ(picked.sent[0].collector, &taker);
    EXPECT_TRUE(picked.sent[0].byPlayer);
    EXPECT_FALSE(picked.sent[0].powerUp);
    // Availability ends inside collect itself, before any frame runs, while the object is checked
    // for removal one frame later.
    EXPECT_FALSE(c.available());
    Ref<SceneObject> ref(&c.sceneObject());
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(CollectableSpawnerTest, CollectingAPowerUpAsksItsSpotForAReplacement) {
    write(dataDir() / "assets", "templates/PowerUp.prefab.json", R"({"root": {"name": "PowerUp", "layer": 9,
      "components": [{"type": "Collectable", "fields": {"plusDamage": 2, "_powerUp": true}}]}})");
    write(dataDir() / "assets", "templates/Spot.prefab.json", R"({"root": {"name": "Spot", "components": [
      {"type": "PowerUpSpawner", "fields": {"respawnTimer": 1, "_powerUps": [{"prefab": "templates/PowerUp.prefab.json"}]}}]}})");
    // Only the phase flag of the state controller is read here.
    SceneObject& stateObject = makeObject("State");
    stateObject.setActive(false);
    StateController& state = stateObject.addComponent<StateController>();
    state.isDay = true;
    SceneObject& spot = spawn("templates/Spot.prefab.json", {0, 0, 0});
    spot.getComponent<PowerUpSpawner>()->spawn(&state);
    ASSERT_EQ(spot.transform().childCount(), 1u);
    Collectable& first = *spot.transform().getChild(0)->sceneObject().getComponent<Collectable>();
    EXPECT_TRUE(first.isPowerUp());
    Ref<Collectable> firstRef(&first);
    auto& picked = combat_testing::recordEvent<EventData::PickedUp>(Events::PICKED_UP);
    // The state object doubles as the collector here; with byPlayer false the event must not
    // credit the player.
    first.collect(stateObject, false);
    ASSERT_EQ(picked.sent.size(), 1u);
    EXPECT_TRUE(picked.sent[0].powerUp);
    EXPECT_FALSE(picked.sent[0].byPlayer);
    frames(1);
    EXPECT_EQ(spot.transform().childCount(), 0u);
    // The respawn timer is 1 second: the spot is empty after the first frame and holds a power-up
    // again after 50 more. The dead Ref proves that the child is a replacement and not the one
    // collected.
    frames(50);
    ASSERT_EQ(spot.transform().childCount(), 1u);
    EXPECT_FALSE(firstRef);
    EXPECT_NE(spot.transform().getChild(0)->sceneObject().getComponent<Collectable>(), nullptr);

    // An ordinary pick-up under the same spot is simply removed: no replacement follows.
    Collectable& plain = makeObject("Plain", &spot.transform()).addComponent<Collectable>();
    // The replacement has to go first, or it would still be counted as a child at the end. The 60
    // frames are longer than the 51 in which a replacement appeared above, so a late one would be
    // caught.
    spot.getComponent<PowerUpSpawner>()->deletePowerUp();
    plain.collect(stateObject, false);
    frames(60);
    EXPECT_EQ(spot.transform().childCount(), 0u);
}

}  // namespace
