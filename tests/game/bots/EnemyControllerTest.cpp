/*
 * Plays the enemy bot through its day and night behaviour with real templates, navigation, physics
 * and weapons. Events drive it: one starts the game, one switches between day and night, and
 * others end the level or send the bot to the player. By night a bot in the zone looks for a
 * character to shoot, by day it walks to pick-ups or wanders, and damage leads to an announced
 * death and a grave. Characters are spawned before the game starts, and frames are run after most
 * changes, as the bot picks its targets and paths while frames run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/bots/EnemyController.h"
#include "game/pickups/Collectable.h"
#include "game/player/PlayerController.h"
#include "game/shared/Events.h"
#include "game/weapons/Projectile.h"
#include "tests/game/support/CombatFixture.h"

using namespace engine;
using combat_testing::send;

namespace {

class EnemyControllerTest : public combat_testing::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The tests that count kills read them from this recorder, so it has to listen before any
        // bot can die.
        recorder->listenKilled(Events::ENEMY_KILLED);
    }
    // With inZone false the bot starts outside the fighting zone, where it neither moves nor looks
    // for targets by itself.
    EnemyController& bot(Vector3 at, bool inZone = true) {
        auto* b = spawn("templates/Bot.prefab.json", at).getComponent<EnemyController>();
        b->canMove = inZone;
        return *b;
    }
    PlayerController& player(Vector3 at) {
        return *spawn("templates/Player.prefab.json", at).getComponent<PlayerController>();
    }
    // A frame runs first, so characters spawned just before have been through one by the time the
    // event arrives. Spawn them before calling this.
    void startGame() {
        frames(1);
        send(Events::GAME_STARTED);
    }
    void night(bool fight) { send<EventData::CanFight>(Events::CAN_FIGHT, fight); }
    // The path has to exist in the template, because the result of find() is used without a check.
    static SceneObject& child(EnemyController& b, const std::string& path) {
        return b.transform().find(path)->sceneObject();
    }
};

TEST_F(EnemyControllerTest, BeforeTheGameStartsTheAgentIsOffAndNothingHappens) {
    EnemyController& b = bot({0, 0, 0});
    frames(2);
    EXPECT_FALSE(b.agent()->enabled());
    EXPECT_EQ(b.health(), 50);
    EXPECT_FLOAT_EQ(child(b, "HealthBar/Fill").getComponent<Image>()->fillAmount(), 1.0f);
}

TEST_F(EnemyControllerTest, OutsideTheZoneABotStandsStillEvenAtNightButStillHeadsForThePlayer) {
    EnemyController& b = bot({0, 0, 0}, false);
    PlayerController& p = player({0, 0, 12});
    // Only 2 away, closer than targets that other tests expect to be found, so the missing target
    // comes from the zone and not from an empty surrounding.
    bot({2, 0, 0}, false);
    startGame();
    night(true);
    frames(3);
    EXPECT_FALSE(b.agent()->enabled());
    EXPECT_FALSE(b.hasTarget());
    EXPECT_FALSE(b.gunController()->shootingNow);
    send<EventData::GoAroundPlayer>(Events::GO_AROUND_PLAYER, &p.transform());
    // The event takes effect at once, before another frame, and switches the agent on even though
    // the bot is outside the zone.
    EXPECT_TRUE(b.isGoingAroundPlayer());
    EXPECT_TRUE(b.agent()->enabled());
    frames(1);  // the path is computed in the frame's navigation pass
    ASSERT_TRUE(b.agent()->hasPath());
    // The destination circles the player at 2 to 4 units on each axis.
    const Vector3 d = b.agent()->destination();
    EXPECT_LE(std::abs(d.x), 4.0f + 0.5f);
    EXPECT_LE(std::abs(d.z - 12.0f), 4.0f + 0.5f);
}

TEST_F(EnemyControllerTest, HeadingForThePlayerEndsWithinTheOrbit) {
    EnemyController& b = bot({0, 0, 0}, false);
    PlayerController& p = player({0, 0, 10});
    startGame();
    night(true);
    send<EventData::GoAroundPlayer>(Events::GO_AROUND_PLAYER, &p.transform());
    int framesTaken = 0;
    // The frame limit makes a bot that never arrives fail the check below, not hang the test.
    while (b.isGoingAroundPlayer() && framesTaken < 400) {
        frames(1);
        ++framesTaken;
    }
    EXPECT_FALSE(b.isGoingAroundPlayer());
    EXPECT_LE(glm::distance(b.transform().position(), p.transform().position()), 4.0f + 0.2f);
    EXPECT_FALSE(b.hasTarget());  // no search while heading for the player
}

TEST_F(EnemyControllerTest, AloneInRangeItWandersWithoutATarget) {
    EnemyController& b = bot({0, 0, 0});
    startGame();
    night(true);
    frames(2);
    EXPECT_FALSE(b.hasTarget());
    EXPECT_TRUE(b.agent()->hasPath());
    EXPECT_FALSE(b.gunController()->shootingNow);
}

TEST_F(EnemyControllerTest, AtNightItTargetsTheNearestOtherCharacterAndKeepsIt) {
    EnemyController& b = bot({0, 0, 0});
    PlayerController& p = player({0, 0, 3});
    // Outside the zone this bot stands still, so its distance stays what the test sets: 5 now,
    // against the player's 3.
    EnemyController& other = bot({0, 0, 5}, false);
    startGame();
    night(true);
    frames(1);
    ASSERT_TRUE(b.hasTarget());
    EXPECT_EQ(b.targetTransform(), &p.transform());
    EXPECT_TRUE(b.gunController()->shootingNow);
    // The other bot comes nearer; the chosen target stays while anyone else is in range.
    other.transform().setPosition({0, 0, 1.5f});
    frames(2);
    EXPECT_EQ(b.targetTransform(), &p.transform());
    // By day the target is dropped and the gun stops.
    night(false);
    frames(1);
    EXPECT_FALSE(b.hasTarget());
    EXPECT_FALSE(b.gunController()->canShoot);
}

// A chosen target well inside the range stays only while the search can still find it and one
// more character: the bot's own collider counts as that one.
TEST_F(EnemyControllerTest, ATargetInsideTheRangeGoesOnceTheSearchNoLongerFindsBoth) {
    struct Case {
        const char* change;
        std::function<void(EnemyController&, PlayerController&)> apply;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"nothing", [](EnemyController&, PlayerController&) {}, true},
        {"the target's collider off",
         [](EnemyController&, PlayerController& p) { p.sceneObject().getComponent<Collider>()->setEnabled(false); },
         false},
        {"the target hidden", [](EnemyController&, PlayerController& p) { p.sceneObject().setActive(false); }, false},
        {"the bot's own collider off",
         [](EnemyController& b, PlayerController&) { b.sceneObject().getComponent<Collider>()->setEnabled(false); },
         false},
        {"the target's body simulated",
         [](EnemyController&, PlayerController& p) { p.sceneObject().getComponent<Rigidbody>()->setKinematic(false); },
         true},
    };
    // Each case needs a new pair, and the game start is sent again for them. With the bot's own
    // collider and the target's, the search finds two; switching off either leaves one and the
    // target is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EnemyController& b = bot({0, 0, 0});
        PlayerController& p = player({0, 0, 3});
        startGame();
        night(true);
        frames(1);
        ASSERT_EQ(b.targetTransform(), &p.transform());
        c.apply(b, p);
        frames(1);
        EXPECT_EQ(b.hasTarget(), c.kept);
        EXPECT_EQ(b.targetTransform(), c.kept ? &p.transform() : nullptr);
        // Destroyed at once and followed by a frame, so that nothing from this case can be found
        // by the next search.
        Object::destroyImmediate(&b.sceneObject());
        Object::destroyImmediate(&p.sceneObject());
        frames(1);
    }
}

TEST_F(EnemyControllerTest, ByDayItWalksToAPickUpInLootRangeAndCollectsIt) {
    // Listens before the pick-up can happen, and keeps the events sent so that their number can be
    // checked too.
    auto& picked = combat_testing::recordEvent<EventData::PickedUp>(Events::PICKED_UP);
    EnemyController& b = bot({0, 0, 0});
    SceneObject& pickup = spawn("templates/ShotgunPickup.prefab.json", {4, 0.5f, 0});
    // Turns false once the pick-up is destroyed, which lets the loop below wait for that without
    // touching a dead object.
    Ref<SceneObject> pickupRef(&pickup);
    startGame();
    night(false);
    frames(1);
    EXPECT_EQ(b.collectableInSight(), &pickup.transform());
    EXPECT_NEAR(b.agent()->destination().x, 4.0f, 0.3f);
    int framesTaken = 0;
    while (pickupRef && framesTaken < 300) {
        frames(1);
        ++framesTaken;
    }
    EXPECT_FALSE(pickupRef);
    // Sent once, naming the bot (no player's pick-up).
    ASSERT_EQ(picked.sent.size(), 1u);
    EXPECT_EQ(picked.sent[0].collector, &b.sceneObject());
    EXPECT_FALSE(picked.sent[0].byPlayer);
    // The picked up gun replaces the pistol, which is hidden, so only one of the two is shown.
    EXPECT_EQ(b.activeGun(), &child(b, "Shotgun"));
    EXPECT_FALSE(child(b, "Pistol").activeSelf());
}

TEST_F(EnemyControllerTest, OfSeveralPickUpsInLootRangeItHeadsForTheOldestNotTheNearest) {
    EnemyController& b = bot({0, 0, 0});
    // Spawn order is what counts here: this one is 4 away and comes first, the other is only 2
    // away.
    SceneObject& older = spawn("templates/ShotgunPickup.prefab.json", {4, 0.5f, 0});
    SceneObject& nearer = spawn("templates/ShotgunPickup.prefab.json", {0, 0.5f, 2});
    startGame();
    night(false);
    frames(1);
    EXPECT_EQ(b.collectableInSight(), &older.transform());
    // Once the older one is gone, the other one is next.
    older.setActive(false);
    frames(1);
    EXPECT_EQ(b.collectableInSight(), &nearer.transform());
}

TEST_F(EnemyControllerTest, AHiddenPickUpIsNotFound) {
    EnemyController& b = bot({0, 0, 0});
    SceneObject& pickup = spawn("templates/ShotgunPickup.prefab.json", {3, 0.5f, 0});
    pickup.setActive(false);
    startGame();
    night(false);
    frames(2);
    EXPECT_EQ(b.collectableInSight(), nullptr);
}

TEST_F(EnemyControllerTest, NightShowsTheHealthBarAndDayTheEmblem) {
    EnemyController& b = bot({0, 0, 0});
    startGame();
    night(true);
    // The switch happens during the next frame, not on the event itself.
    frames(1);
    EXPECT_FALSE(child(b, "Emoji").activeSelf());
    EXPECT_TRUE(child(b, "HealthBar").activeSelf());
    night(false);
    frames(1);
    EXPECT_TRUE(child(b, "Emoji").activeSelf());
    EXPECT_FALSE(child(b, "HealthBar").activeSelf());
}

TEST_F(EnemyControllerTest, TheFirstDayAlreadyShowsTheEmblemInsteadOfTheBar) {
    EnemyController& b = bot({0, 0, 0});
    // The template shows both; the first day starts without a night before it.
    ASSERT_TRUE(child(b, "HealthBar").activeSelf());
    startGame();
    night(false);
    frames(1);
    EXPECT_TRUE(child(b, "Emoji").activeSelf());
    EXPECT_FALSE(child(b, "HealthBar").activeSelf());
}

TEST_F(EnemyControllerTest, DeathAnnouncesItselfHidesTheBodyAndLeavesAGrave) {
    EnemyController& b = bot({0, 0, 0});
    startGame();
    frames(1);
    b.applyDamage(20);
    // The bot has 50 health, so 20 damage leaves 30 / 50 = 0.6 of the bar.
    EXPECT_NEAR(child(b, "HealthBar/Fill").getComponent<Image>()->fillAmount(), 0.6f, 1e-5f);
    EXPECT_EQ(recorder->count(Events::ENEMY_KILLED), 0);
    b.applyDamage(30);
    // The second hit brings the health to exactly zero, which already counts as death, and the
    // announcement goes out without waiting for a frame.
    EXPECT_EQ(recorder->count(Events::ENEMY_KILLED), 1);
    EXPECT_EQ(recorder->lastKilled, &b.sceneObject());
    EXPECT_FALSE(b.isGameStarted());
    EXPECT_FALSE(b.agent()->enabled());
    EXPECT_FALSE(b.sceneObject().getComponent<Collider>()->enabled());
    for (const char* part : {"Model", "Pistol", "HitBox", "HealthBar"}) EXPECT_FALSE(child(b, part).activeSelf()) << part;
    ASSERT_NE(graves->transform().find("GraveHolder/HeadHolder/GraveHead"), nullptr);
    // The night controller removes the bot; its grave stays.
    Object::destroy(&b.sceneObject());
    // Gives the grave time to reach its final height. It hangs under the graves object and not
    // under the bot, so it outlives it.
    frames(60);
    Transform* grave = graves->transform().find("GraveHolder/Grave");
    ASSERT_NE(grave, nullptr);
    EXPECT_NEAR(grave->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(EnemyControllerTest, EachDamagingHitSendsOneCharacterHitAsABot) {
    auto& hits = combat_testing::recordEvent<EventData::CharacterHit>(Events::CHARACTER_HIT);
    EnemyController& b = bot({0, 0, 0});
    startGame();
    frames(1);
    // A hit without damage must stay silent, so the list is still empty before the real hit.
    b.applyDamage(0);
    EXPECT_TRUE(hits.sent.empty());
    b.applyDamage(20);
    ASSERT_EQ(hits.sent.size(), 1u);
    EXPECT_EQ(hits.sent[0].character, &b.sceneObject());
    EXPECT_FALSE(hits.sent[0].player);
}

TEST_F(EnemyControllerTest, AHitAfterDeathAnnouncesTheDeathAgain) {
    EnemyController& b = bot({0, 0, 0});
    startGame();
    frames(1);
    b.applyDamage(50);
    b.applyDamage(5);
    // Once for the killing hit and once for the hit after it, so a listener can hear of the same
    // bot twice.
    EXPECT_EQ(recorder->count(Events::ENEMY_KILLED), 2);
}

TEST_F(EnemyControllerTest, WithoutAPickUpItKeepsItsPathUntilTwoUnitsFromItsEnd) {
    EnemyController& b = bot({0, 0, 0});
    startGame();
    night(false);
    frames(2);
    ASSERT_TRUE(b.agent()->hasPath());
    // A far destination of its own: kept while more than 2.0 of the path is left.
    ASSERT_TRUE(b.agent()->setDestination({0, 0, 12}));
    frames(1);
    ASSERT_GT(b.agent()->remainingDistance(), 2.0f);
    // Read back from the agent, so the comparison in the loop uses the destination exactly as the
    // agent holds it.
    const Vector3 far = b.agent()->destination();
    int framesTaken = 0;
    while (b.agent()->destination() == far && framesTaken < 400) {
        // As long as the old path is kept, the bot must still be about 2 units from its end; 0.3
        // is slack for the last step.
        EXPECT_GT(glm::distance(b.transform().position(), far), 2.0f - 0.3f);
        frames(1);
        ++framesTaken;
    }
    // Then it picks a new one (its wander radius is 5 around where it stands).
    EXPECT_NE(b.agent()->destination(), far);
    EXPECT_LE(glm::distance(b.agent()->destination(), b.transform().position()), 5.0f + 0.5f);
}

TEST_F(EnemyControllerTest, ALevelEndStopsTheBots) {
    EnemyController& b = bot({0, 0, 0});
    player({0, 0, 3});
    startGame();
    night(true);
    frames(1);
    ASSERT_TRUE(b.gunController()->canShoot);
    send(Events::LEVEL_FAILED);
    EXPECT_FALSE(b.isGameStarted());
    // The gun stops with the event itself, while the agent is switched off and the target checked
    // only after the next frame.
    EXPECT_FALSE(b.gunController()->canShoot);
    frames(1);
    EXPECT_FALSE(b.agent()->enabled());
    EXPECT_EQ(b.targetTransform(), nullptr);
}

// Two bots and the player at night: bullets fly, hit boxes pass the damage on, and someone dies.
TEST_F(EnemyControllerTest, ANightFightEndsWithAKill) {
    EnemyController& a = bot({-2, 0, 0});
    EnemyController& c = bot({2, 0, 0});
    startGame();
    night(true);
    int framesTaken = 0;
    // Nothing here decides who wins or when, so the loop waits for the first kill and gives up
    // after 3000 frames.
    while (recorder->count(Events::ENEMY_KILLED) == 0 && framesTaken < 3000) {
        frames(1);
        ++framesTaken;
    }
    ASSERT_EQ(recorder->count(Events::ENEMY_KILLED), 1);
    EXPECT_TRUE(recorder->lastKilled == &a.sceneObject() || recorder->lastKilled == &c.sceneObject());
    // The bot that was killed is the one with the lower health, whichever of the two it is.
    EXPECT_LE(std::min(a.health(), c.health()), 0);
}

}  // namespace
