/*
 * Plays the player character through a match: walking by stick, locking and shooting bots, taking
 * pick-ups, being hit, dying and finishing a level. Input arrives through a scripted gamepad and
 * match phases through dispatcher events, and results are read from the controller, its child
 * objects and recorded events. Most tests call startGame first, add bots or pick-ups, allow
 * fighting with night(true) and then run a few frames, because movement, target search and pick-up
 * contacts are handled while frames run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/player/HealthBar.h"
#include "game/player/PlayerController.h"
#include "game/weapons/Projectile.h"
#include "game/shared/Events.h"
#include "tests/game/support/CombatFixture.h"

using namespace engine;
using combat_testing::send;

namespace {

class PlayerControllerTest : public combat_testing::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Listening has to begin before the player is spawned, otherwise its announcement in the
        // first frame would be missed.
        recorder->listenTransform(Events::PLAYER_INITIALIZED);
        recorder->listen(Events::LEVEL_FAILED);
        // The stick of a gamepad feeds the floating joystick exactly, so tests can set any deflection.
        Input::setSource(input);
        makeObject("Joystick").addComponent<FloatingJoystick>();
        player = spawn("templates/Player.prefab.json", {0, 0, 0}).getComponent<PlayerController>();
        frames(1);  // start: the mesh is built, the player announces itself
    }
    void startGame() {
        send(Events::GAME_STARTED);
        frames(1);
    }
    void night(bool fight) { send<EventData::CanFight>(Events::CAN_FIGHT, fight); }
    /// A stand-in bot: a static sphere on the enemy layer.
    SceneObject& bot(const std::string& name, Vector3 at) {
        // Layer 11 is the one the fixture's bot template uses. The object has no controller, so it
        // never moves or shoots back and stays where the test puts it.
        SceneObject& o = makeObject(name);
        o.setLayer(11);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>();
        return o;
    }
    [[nodiscard]] float barFill() const {
        return player->sceneObject().transform().find("HealthBar/Fill")->sceneObject().getComponent<Image>()->fillAmount();
    }
    SceneObject& child(const std::string& path) const { return player->transform().find(path)->sceneObject(); }

    // Both axes are set together, so a call such as stick(0, 0.05f) also clears an earlier
    // deflection along x.
    void stick(float x, float z) {
        input->setAxis(GamepadAxis::LeftX, x);
        input->setAxis(GamepadAxis::LeftY, z);
    }
    // The fixture keeps its own handle to the source so that tests can change the axes after it
    // has been given to Input.
    std::shared_ptr<ScriptedInputSource> input = std::make_shared<ScriptedInputSource>();
    PlayerController* player = nullptr;
};

TEST_F(PlayerControllerTest, AnnouncesItselfAndStartsAtFullHealth) {
    EXPECT_EQ(recorder->count(Events::PLAYER_INITIALIZED), 1);
    EXPECT_EQ(recorder->lastTransform, &player->transform());
    EXPECT_EQ(player->health(), 100);
    EXPECT_FLOAT_EQ(barFill(), 1.0f);
    // The template gives the agent a speed of 5 and the controller 6, so this shows that the
    // controller's value wins.
    EXPECT_FLOAT_EQ(player->sceneObject().getComponent<NavAgent>()->speed(), 6.0f);
}

TEST_F(PlayerControllerTest, WalksOneUnitAheadOnlyBeyondTheDeadZone) {
    auto* agent = player->sceneObject().getComponent<NavAgent>();
    stick(0.6f, 0);
    frames(5);  // before GAME_STARTED nothing moves
    EXPECT_FALSE(agent->hasPath());
    stick(0.05f, 0);
    startGame();
    ASSERT_NE(player->joystick(), nullptr);
    frames(1);
    EXPECT_FALSE(agent->hasPath());
    // At 0.1 the stick already counts, while 0.05 did not. The destination is still a full unit
    // ahead, so the deflection sets the direction and not the distance.
    stick(0.1f, 0);
    frames(1);
    ASSERT_TRUE(agent->hasPath());
    const Vector3 expected = player->transform().position() + Vector3(1, 0, 0);
    EXPECT_NEAR(agent->destination().x, expected.x, 0.05f);
    EXPECT_NEAR(agent->destination().z, expected.z, 0.05f);
    // Back inside the dead zone the destination stays as it was.
    const Vector3 last = agent->destination();
    stick(0, 0.05f);
    frames(1);
    EXPECT_EQ(agent->destination(), last);
}

TEST_F(PlayerControllerTest, LocksTheNearestBotAndKeepsItWhileAnyBotIsInRange) {
    startGame();
    SceneObject& far = bot("Far", {0, 0, 4});
    // Both bots are within the template's shoot range of 5. The nearer one is created second, so
    // picking the first one found would fail here.
    SceneObject& near = bot("Near", {0, 0, 2});
    night(true);
    frames(2);
    ASSERT_TRUE(player->isLocked());
    EXPECT_EQ(player->currentEnemy(), &near.transform());
    EXPECT_TRUE(player->gunController()->shootingNow);
    // The locked bot walks out of range; the other one is still in range, so the lock holds.
    near.transform().setPosition({0, 0, 20});
    frames(2);
    EXPECT_EQ(player->currentEnemy(), &near.transform());
    // Gone: the next frame's move ends the lock and the same frame's search takes the nearest left.
    Object::destroy(&near);
    frames(2);
    EXPECT_EQ(player->currentEnemy(), &far.transform());
    EXPECT_EQ(player->lastEnemy().get(), &far.transform());
}

TEST_F(PlayerControllerTest, NoBotInRangeOrDaybreakEndsTheLockAndTheFiring) {
    startGame();
    SceneObject& b = bot("Bot", {0, 0, 3});
    night(true);
    frames(2);
    ASSERT_TRUE(player->isLocked());
    // At 30 units the only bot is far beyond the shoot range of 5, so nothing is left to hold the
    // lock.
    b.transform().setPosition({0, 0, 30});
    frames(2);
    EXPECT_FALSE(player->isLocked());
    EXPECT_FALSE(player->gunController()->canShoot);

    b.transform().setPosition({0, 0, 3});
    frames(40);  // the closing pause of the last burst
    ASSERT_TRUE(player->isLocked());
    night(false);
    frames(1);
    EXPECT_FALSE(player->isLocked());
    EXPECT_EQ(player->currentEnemy(), nullptr);
    EXPECT_FALSE(player->gunController()->canShoot);
}

TEST_F(PlayerControllerTest, HealthPickUpRaisesTheMaximumButNotTheCurrentHealth) {
    startGame();
    SceneObject& pickup = spawn("templates/HealthPickup.prefab.json", {0, 1, 0});
    Ref<SceneObject> pickupRef(&pickup);
    frames(2);
    EXPECT_FALSE(pickupRef);
    EXPECT_EQ(player->maxHealth(), 120);
    EXPECT_EQ(player->health(), 100);
    player->applyDamage(12);
    // The bar divides by the raised maximum: 100 - 12 leaves 88 of 120, about 0.73 of the bar.
    EXPECT_NEAR(barFill(), 88.0f / 120.0f, 1e-5f);
}

TEST_F(PlayerControllerTest, EachDamagingHitSendsOneCharacterHitAsThePlayer) {
    auto& hits = combat_testing::recordEvent<EventData::CharacterHit>(Events::CHARACTER_HIT);
    startGame();
    player->applyDamage(0);  // no damage, no hit
    EXPECT_TRUE(hits.sent.empty());
    player->applyDamage(10);
    // After the first 10 the health is 90, so 95 takes it to the end in a single hit.
    player->applyDamage(95);  // the fatal one is a hit as well
    ASSERT_EQ(hits.sent.size(), 2u);
    for (const auto& hit : hits.sent) {
        EXPECT_EQ(hit.character, &player->sceneObject());
        EXPECT_TRUE(hit.player);
    }
}

TEST_F(PlayerControllerTest, APickUpSendsOnePickedUpNamingThePlayer) {
    auto& picked = combat_testing::recordEvent<EventData::PickedUp>(Events::PICKED_UP);
    startGame();
    SceneObject& pickup = spawn("templates/HealthPickup.prefab.json", {0, 1, 0});
    frames(3);
    ASSERT_EQ(picked.sent.size(), 1u);
    // The pick-up has been destroyed by now, so its address may be compared but not followed.
    EXPECT_EQ(picked.sent[0].pickUp, &pickup);
    EXPECT_EQ(picked.sent[0].collector, &player->sceneObject());
    EXPECT_TRUE(picked.sent[0].byPlayer);
    EXPECT_FALSE(picked.sent[0].powerUp);
}

TEST_F(PlayerControllerTest, GunPickUpShowsTheMatchingModelAndTheNextShotUsesIt) {
    startGame();
    spawn("templates/ShotgunPickup.prefab.json", {0, 1, 0});
    spawn("templates/DamagePickup.prefab.json", {0, 1, 0});
    frames(2);
    // The pick-up names the ShotgunGun template, the second entry of _gunPrefabs, and that index
    // selects the second child in _guns.
    EXPECT_EQ(player->activeGun(), &child("Shotgun"));
    EXPECT_TRUE(child("Shotgun").activeSelf());
    EXPECT_FALSE(child("Pistol").activeSelf());
    // The template starts at 2 and the damage pick-up adds 3. This sum is the bonus added to the
    // shot below.
    EXPECT_EQ(player->currentDamage(), 5);
    bot("Bot", {0, 0, 3});
    night(true);
    frames(2);
    // Shotgun data: three pellets of 5 + the bonus of 5.
    auto pellets = world().findObjectsOfType<Projectile>();
    ASSERT_EQ(pellets.size(), 3u);
    EXPECT_EQ(pellets[0]->damage, 10);
}

TEST_F(PlayerControllerTest, DeathFailsTheLevelHidesTheBodyAndRaisesTheGrave) {
    startGame();
    player->applyDamage(60);
    EXPECT_EQ(recorder->count(Events::LEVEL_FAILED), 0);
    EXPECT_NEAR(barFill(), 0.4f, 1e-5f);
    player->applyDamage(40);
    EXPECT_EQ(recorder->count(Events::LEVEL_FAILED), 1);
    EXPECT_FALSE(player->isGameStarted());
    // The bar, body, shadow and gun are switched off one by one while the player object itself
    // stays, which leaves the grave parts free to be shown.
    for (const char* part : {"HealthBar", "Model", "Shadow", "Pistol"}) EXPECT_FALSE(child(part).activeSelf()) << part;
    // In the template both holders are children of the character. After death the grave holder is
    // found under the tagged grave container, with the head holder moved inside it.
    Transform& grave = *graves->transform().find("GraveHolder/Grave");
    Transform& head = *graves->transform().find("GraveHolder/HeadHolder/GraveHead");
    EXPECT_NEAR(grave.parent()->eulerAngles().y, 180.0f, 1e-3f);
    frames(30);  // the head rises first
    EXPECT_NEAR(head.localPosition().y, 0.0f, 1e-4f);
    // The grave starts at y = -3 and is still below ground when the head has arrived, so the two
    // rise one after the other.
    EXPECT_LT(grave.localPosition().y, -0.5f);
    frames(30);
    EXPECT_NEAR(grave.localPosition().y, 0.0f, 1e-4f);
    // The grave stays when the character goes.
    Object::destroy(&player->sceneObject());
    frames(1);
    EXPECT_TRUE(grave.isAlive());
}

TEST_F(PlayerControllerTest, EveryHitAtZeroHealthFailsTheLevelAgain) {
    startGame();
    player->applyDamage(100);
    // Health is already zero here, and the event is still sent once more. Listeners must therefore
    // cope with repeated failures in one level.
    player->applyDamage(1);
    EXPECT_EQ(recorder->count(Events::LEVEL_FAILED), 2);
}

TEST_F(PlayerControllerTest, TheLastLockedBotsDeathHealsFully) {
    startGame();
    SceneObject& locked = bot("Locked", {0, 0, 2});
    SceneObject& other = bot("Other", {0, 0, 4});
    night(true);
    frames(2);
    ASSERT_EQ(player->lastEnemy().get(), &locked.transform());
    player->applyDamage(30);
    // The other bot's death must leave the health at 100 - 30 = 70; the heal depends on which bot
    // was locked last, not on any kill.
    send<EventData::EnemyKilled>(Events::ENEMY_KILLED, &other);
    EXPECT_EQ(player->health(), 70);
    send<EventData::EnemyKilled>(Events::ENEMY_KILLED, &locked);
    EXPECT_EQ(player->health(), 100);
    EXPECT_FLOAT_EQ(barFill(), 1.0f);
}

TEST_F(PlayerControllerTest, LevelCompletionStopsMovingAndFiring) {
    startGame();
    bot("Bot", {0, 0, 3});
    night(true);
    frames(2);
    send(Events::LEVEL_COMPLETED);
    EXPECT_FALSE(player->isGameStarted());
    EXPECT_FALSE(player->gunController()->canShoot);
    EXPECT_FALSE(child("HealthBar").activeSelf());
    frames(1);
    // The lock is cleared in the next frame, while firing and the health bar stop as soon as the
    // event is sent.
    EXPECT_EQ(player->currentEnemy(), nullptr);
    // Unlike death, completing the level leaves the body visible.
    EXPECT_TRUE(child("Model").activeSelf());
}

}  // namespace
