/*
 * Checks where spawned bots stand, what they are called and when they may move. The first two
 * tests write a small level document, spawn it, send the spawn event and then read the resulting
 * bots from the world. The third sends no event: it places two bots by hand and moves a zone from
 * one to the other. Each document has to be written to the data folder before it is spawned,
 * because spawning goes by its path.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/World.h"
#include "game/bots/EnemyChecker.h"
#include "game/bots/EnemyController.h"
#include "game/bots/EnemySpawner.h"
#include "game/shared/Events.h"
#include "tests/game/support/CombatFixture.h"

using namespace engine;
using combat_testing::send;

namespace {

// A level with a spawner at (0, 0, 0) and spawn points at x = -10, 0, 10 (the first `points` used).
std::string level(int points, const std::string& names) {
    // For two points this gives {"ref": "p0"},{"ref": "p1"}. The comma precedes every entry but
    // the first, and zero points leave the list empty.
    std::string refs;
    for (int i = 0; i < points; ++i) refs += std::string(i ? "," : "") + "{\"ref\": \"p" + std::to_string(i) + "\"}";
    // The names argument is pasted in as JSON text, so it must be a complete array. All three
    // points exist whatever the count, and their y of 3 tells a height taken from a point apart
    // from the 0.25 offset.
    return R"({"root": {"name": "Level", "children": [
      {"name": "Spawner", "components": [{"type": "EnemySpawner", "fields": {
        "_enemyPrefabs": [{"prefab": "templates/Bot.prefab.json"}], "_spawnPoints": [)" + refs + R"(],
        "_spawnRangeOnPoint": 1, "_spawnPosYOffset": 0.25, "_names": )" + names + R"(}}]},
      {"name": "P0", "id": "p0", "transform": {"position": {"x": -10, "y": 3}}},
      {"name": "P1", "id": "p1", "transform": {"position": {"x": 0, "y": 3}}},
      {"name": "P2", "id": "p2", "transform": {"position": {"x": 10, "y": 3}}}]}})";
}

class EnemySpawnerTest : public combat_testing::CombatFixture {
protected:
    SceneObject& loadLevel(int points, const std::string& names) {
        write(dataDir() / "assets", "templates/Level.prefab.json", level(points, names));
        SceneObject& root = spawn("templates/Level.prefab.json", {0, 0, 0});
        // The spawner has to be in the world before this event goes out, so the level is spawned
        // first.
        send(Events::SPAWN_ENEMY);
        return root;
    }
    std::vector<EnemyController*> bots() { return world().findObjectsOfType<EnemyController>(); }
};

TEST_F(EnemySpawnerTest, NamesAreDrawnWithoutRepetitionAndLeaveThePool) {
    SceneObject& root = loadLevel(2, R"(["A", "B", "C"])");
    auto spawned = bots();
    ASSERT_EQ(spawned.size(), 2u);
    std::set<std::string> names{spawned[0]->name->text, spawned[1]->name->text};
    EXPECT_EQ(names.size(), 2u);
    const auto& left = root.transform().find("Spawner")->sceneObject().getComponent<EnemySpawner>()->names();
    ASSERT_EQ(left.size(), 1u);
    // The leftover name plus the two used ones must rebuild the whole pool. If a used name had
    // stayed behind instead, the set would hold only two entries.
    names.insert(left[0]);
    EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C"}));
    for (size_t i = 0; i < 2; ++i) {
        Transform& t = spawned[i]->transform();
        // Siblings of the spawner, at the offset height, within the range around their point.
        EXPECT_EQ(t.parent(), &root.transform());
        EXPECT_FLOAT_EQ(t.position().y, 0.25f);
        // Pairing bot 0 with x = -10 and bot 1 with x = 0 relies on bots() listing them in the
        // order of their points.
        const float pointX = i == 0 ? -10.0f : 0.0f;
        EXPECT_LE(std::abs(t.position().x - pointX), 1.0f);
        EXPECT_LE(std::abs(t.position().z), 1.0f);
    }
}

TEST_F(EnemySpawnerTest, WhenTheNamesRunOutTheLastBotsKeepTheirTemplateLabel) {
    loadLevel(3, R"(["A"])");
    auto spawned = bots();
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[0]->name->text, "A");
    EXPECT_EQ(spawned[1]->name->text, "Bot");
    EXPECT_EQ(spawned[2]->name->text, "Bot");
}

TEST_F(EnemySpawnerTest, TheActivityZoneFollowsThePlayerAndLetsBotsInsideMove) {
    write(dataDir() / "assets", "templates/Zone.prefab.json", R"({"root": {"name": "Zone", "components": [
      {"type": "engine.SphereCollider", "fields": {"_isTrigger": true, "_radius": 8}},
      {"type": "EnemyChecker", "fields": {"_player": {"ref": "player"}}}],
      "children": [{"name": "PlayerLink", "id": "player"}]}})");
    // The zone's player is set in the level; here it follows a marker that the test moves.
    SceneObject& zone = spawn("templates/Zone.prefab.json", {0, 0, 0});
    Transform& marker = *zone.transform().find("PlayerLink");
    // As a child the marker would be carried along by the zone that follows it, so it is detached
    // first.
    marker.setParent(nullptr);
    auto* near = spawn("templates/Bot.prefab.json", {3, 0, 0}).getComponent<EnemyController>();
    auto* far = spawn("templates/Bot.prefab.json", {20, 0, 0}).getComponent<EnemyController>();
    // With a radius of 8 around x = 0, the bot at 3 is inside and the one at 20 outside. After the
    // move to x = 20 the distances are 17 and 0, so the two answers swap.
    frames(2);
    EXPECT_TRUE(near->canMove);
    EXPECT_FALSE(far->canMove);
    marker.setPosition({20, 0, 0});
    frames(2);
    EXPECT_EQ(zone.transform().position(), Vector3(20, 0, 0));
    EXPECT_FALSE(near->canMove);
    EXPECT_TRUE(far->canMove);
}

}  // namespace
