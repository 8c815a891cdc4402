// The match heard from its state: shots by projectile, grenade blasts, hits by health, the
// player's pick-ups and menu buttons.

#include <gtest/gtest.h>

#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/physics/Collider.h"
#include "engine/platform/GamepadRumble.h"
#include "engine/platform/SimulatedAndroidDevice.h"
#include "engine/ui/Controls.h"
#include "game/feedback/GameFeedback.h"
#include "game/pickups/Collectable.h"
#include "game/shared/Events.h"
#include "game/shared/IDamageable.h"
#include "game/weapons/Projectile.h"
#include "tests/support/EngineFixture.h"

namespace {

// The least that can be hurt: 100 health, with no lower limit and no death. It stands in for the
// player and the bots, so the tests change health without the real characters.
class Character final : public engine::Component, public IDamageable {
public:
    [[nodiscard]] int health() const override { return _health; }
    void setHealth(int health) override { _health = health; }
    void applyDamage(int damage) override { _health -= damage; }

private:
    int _health = 100;
};

class NoRumble final : public engine::RumbleOutput {
public:
    void rumble(float, float, uint32_t) override {}
};

// The tests change the scene, run a frame and read which sounds started. No test calls the
// feedback component, so each sound has to come from the state it finds or from an event.
class MatchWatcherTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        device = std::make_shared<engine::SimulatedAndroidDevice>(30);
        engine::AndroidBridge::install(device);
        engine::GamepadRumble::setOutput(std::make_shared<NoRumble>());
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        makeObject("Feedback").addComponent<game::GameFeedback>();
        auto& playerObject = makeObject("Player");
        player = &playerObject.addComponent<Character>();
        // The component gets its first frame before the player is announced.
        step();
        // Tells the feedback which transform is the player's. The tests for shots, hits and
        // pick-ups depend on telling the player from the rest.
        send<engine::Transform*>(Events::PLAYER_INITIALIZED, &playerObject.transform());
        // Drops the music's start, so the lists in the tests hold just what they caused.
        engine::AudioSystem::current().virtualBackend()->clearEvents();
    }
    void TearDown() override {
        engine::AndroidBridge::install(nullptr);
        engine::GamepadRumble::setOutput(nullptr);
        EngineFixture::TearDown();
        // The sound documents hold their clips: both go together.
        engine::AssetDatabase::unloadAll();
        engine::AudioClips::unloadAll();
    }
    template <class T>
    void send(const char* name, T data) {
        Vexlo::Event<T> e(name, data);
        dispatcher->dispatch<T>(dispatcher, e, false);
    }
    // Reading also empties the log, so each call returns the sounds since the one before it.
    // Calling it twice for one check would lose the names.
    std::vector<std::string> started() {
        std::vector<std::string> names;
        for (const auto& e : engine::AudioSystem::current().virtualBackend()->events())
            if (e.kind == engine::AudioEvent::Kind::Start && e.clip) names.push_back(e.clip->name());
        engine::AudioSystem::current().virtualBackend()->clearEvents();
        return names;
    }
    // The position and type are both set before the next step, so the first frame that sees the
    // projectile finds it where it was fired and of the right kind.
    Projectile& projectile(const std::string& name, Projectile::projectileType type, engine::Vector3 at = {}) {
        auto& object = makeObject(name);
        object.transform().setPosition(at);
        auto& p = object.addComponent<Projectile>();
        p._type = type;
        return p;
    }
    // The bot's gun is given by the name of a child object, as in "AssaultRifle", and the "Enemy"
    // tag marks it as a bot. Both are in place before the next frame.
    Character& bot(engine::Vector3 at, const std::string& gunModel) {
        auto& object = makeObject("Bot");
        object.setTag("Enemy");
        object.transform().setPosition(at);
        makeObject(gunModel, &object.transform());
        return object.addComponent<Character>();
    }

    std::shared_ptr<engine::SimulatedAndroidDevice> device;
    Vexlo::Dispatcher* dispatcher = nullptr;
    Character* player = nullptr;
};

using Type = Projectile::projectileType;

TEST_F(MatchWatcherTest, EachNewProjectileIsAShotOfItsGun) {
    bot({10, 0, 0}, "AssaultRifle");
    step();
    // The bullet is 0.5 from the player and 9.5 from the bot, so the nearer one's gun decides the
    // sound.
    projectile("Bullet", Type::bullet, {0.5f, 0, 0});  // at the player, who holds no rifle
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"ShotPistol"});
    // Now 0.5 from the bot and 9.5 from the player: the same bullet type sounds as a rifle.
    projectile("Bullet", Type::bullet, {9.5f, 0, 0});  // at the bot with the rifle
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"ShotRifle"});
    // All three appear between two frames and are heard together. Made in separate frames they
    // would not be the case meant here.
    for (int i = 0; i < 3; ++i) projectile("Pellet", Type::bullet);
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"ShotShotgun"});  // one blast, three pellets
    step(5);
    EXPECT_TRUE(started().empty());  // nothing new: nothing heard
}

TEST_F(MatchWatcherTest, AGrenadeIsHeardWhenThrownAndWhenItBursts) {
    Projectile& grenade = projectile("Grenade", Type::grenade);
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"ShotGrenadeLauncher"});
    // The collider is there to be passed to the trigger. The call is made by hand, so no physics
    // has to bring the two together.
    auto& wall = makeObject("Wall").addComponent<engine::BoxCollider>();
    grenade.onTriggerEnter(wall);
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"GrenadeBlast"});
    // Further frames after the burst must not repeat the blast or the throw.
    step(3);
    EXPECT_TRUE(started().empty());
}

TEST_F(MatchWatcherTest, AHealthDropIsAHitAndThePlayersAlsoVibratesHard) {
    Character& enemy = bot({5, 0, 0}, "Pistol");
    // Lets a frame see the bot at full health first, so the drop from 100 to 90 is a change from a
    // known value.
    step();
    enemy.applyDamage(10);
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"Hit"});
    // The bot's hit may have made calls too; clearing them leaves the player's hit to answer for
    // the heavy vibration.
    device->clearCalls();
    player->applyDamage(10);
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"Hit"});
    // One matching call among those recorded is enough. The method name is compared before the
    // argument is read, so std::get is reached just for calls of the expected kind.
    bool heavy = false;
    for (const auto& call : device->calls())
        heavy = heavy || (call.member == "createPredefined" && std::get<int32_t>(call.args.at(0)) == 5);
    EXPECT_TRUE(heavy);
    // From 90 up to 200. Only a fall in health counts, so the rise stays silent.
    enemy.setHealth(200);  // healing is no hit
    step();
    EXPECT_TRUE(started().empty());
}

TEST_F(MatchWatcherTest, OnlyThePlayersCollectedPickUpsAreHeard) {
    // This pick-up has no parent, so it survives when the box is destroyed below and can still be
    // collected.
    auto& nearObject = makeObject("Pick", nullptr);
    nearObject.transform().setPosition({1, 0, 0});
    auto& near = nearObject.addComponent<Collectable>();
    auto& box = makeObject("Box");
    auto& farObject = makeObject("Far", &box.transform());
    farObject.transform().setPosition({20, 0, 0});
    auto& far = farObject.addComponent<Collectable>();
    // Lies about 1.4 from the player, close enough to be taken for the player's. It disappears
    // without being collected, so nearness alone must not make a sound.
    auto& closedObject = makeObject("Closed", &box.transform());
    closedObject.transform().setPosition({1, 0, 1});
    closedObject.addComponent<Collectable>();
    step();
    far.collect();  // a bot's
    step();
    EXPECT_TRUE(started().empty());
    // The destruction waits for the end of the frame, hence two steps: one to remove the pick-ups
    // and one to look at the scene without them.
    engine::Object::destroy(&box);  // the day's pick-ups close
    step(2);
    EXPECT_TRUE(started().empty());
    near.collect();
    step();
    EXPECT_EQ(started(), std::vector<std::string>{"PickUp"});
}

TEST_F(MatchWatcherTest, MenuButtonsClick) {
    auto& button = makeObject("Retry").addComponent<engine::Button>();
    // The button is made after the feedback component, so it has to be found later, around this
    // event. The failure's own sounds are read away before the click.
    send<engine::Object*>(Events::LEVEL_FAILED, nullptr);
    step();
    (void)started();
    button.onClick.invoke();
    EXPECT_EQ(started(), std::vector<std::string>{"ButtonClick"});
    // A second event gives the component another chance to hook the same button. Hooked twice, one
    // click would give two starts.
    send<engine::Object*>(Events::LEVEL_LOADED, nullptr);
    step();
    button.onClick.invoke();
    EXPECT_EQ(started().size(), 1u);  // hooked once
}

}  // namespace
