// The characters as the game's templates make them: the health bar drawn as full as the health
// left, the name shown by day and by night, and nothing of the body left standing at death.

#include <gtest/gtest.h>

#include <string>

#include "apps/arena/GameTypes.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/bots/EnemyController.h"
#include "game/player/HealthBar.h"
#include "game/player/PlayerController.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "tests/game/support/CombatSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenWindow.h"

namespace {

using namespace engine;
using combat_testing::send;

constexpr const char* kBotTemplate = "templates/bots/Rookie1.prefab.json";

class CharacterTemplateTest : public testing_support::EngineFixture {
protected:
    // Types are registered before any template is loaded, because the documents refer to
    // components by class name. The dispatcher and the tagged grave parent also stand ready before
    // a test spawns its first character.
    void SetUp() override {
        EngineFixture::SetUp();
        arena::registerGameTypes();
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        makeObject("Graves").setTag("GraveParent");
    }
    void TearDown() override {
        // Cached assets are dropped while the engine fixture is still up, and each test starts by
        // loading its templates afresh.
        AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }
    SceneObject& spawn(const std::string& path) { return instantiate(AssetDatabase::loadPrefab(path)); }
    static SceneObject& child(SceneObject& root, const std::string& path) {
        Transform* found = root.transform().find(path);
        // A missing path throws with both names in the message, so the test fails with a readable
        // reason instead of following a null pointer.
        if (!found) throw std::runtime_error("no " + path + " under " + root.name());
        return found->sceneObject();
    }
    /// Names of the shapes and meshes under `root` that still draw.
    static std::vector<std::string> drawnParts(const SceneObject& root) {
        // Shapes are listed first, then meshes. The search takes in inactive objects too, and the
        // active-and-enabled check then drops whatever is hidden; an empty list means that nothing
        // draws.
        std::vector<std::string> names;
        for (const PrimitiveShape* shape : root.getComponentsInChildren<PrimitiveShape>(true))
            if (shape->isActiveAndEnabled()) names.push_back(shape->sceneObject().name());
        for (const MeshRenderer* mesh : root.getComponentsInChildren<MeshRenderer>(true))
            if (mesh->isActiveAndEnabled()) names.push_back(mesh->sceneObject().name());
        return names;
    }
};

TEST_F(CharacterTemplateTest, TheNameShowsByDayAndByNightAndTheBarOnlyAtNight) {
    SceneObject& bot = spawn(kBotTemplate);
    step();
    bot.getComponent<EnemyController>()->name->text = "Ace";
    send(Events::GAME_STARTED);
    // Three rounds of day then night give six phases, so a label that is lost only after the first
    // change of phase is caught as well. The bar and the emoji must swap in each phase while the
    // name stays.
    for (int day = 1; day <= 3; ++day)
        for (bool night : {false, true}) {
            SCOPED_TRACE((night ? "night " : "day ") + std::to_string(day));
            send<EventData::CanFight>(Events::CAN_FIGHT, night);
            step(2);
            const Text& name = *bot.getComponent<EnemyController>()->name;
            EXPECT_TRUE(name.isActiveAndEnabled());
            EXPECT_EQ(child(bot, "HealthBar").activeInHierarchy(), night);
            EXPECT_EQ(child(bot, "Emoji").activeInHierarchy(), !night);
        }
}

TEST_F(CharacterTemplateTest, AFallenBotLeavesNothingOfItsBody) {
    SceneObject& bot = spawn(kBotTemplate);
    step();
    send(Events::GAME_STARTED);
    send<EventData::CanFight>(Events::CAN_FIGHT, true);
    step();
    bot.getComponent<EnemyController>()->applyDamage(100000);
    step();
    // The bot is read after its death, so its root object must still exist one step later.
    // Comparing with an empty list rather than testing for emptiness makes a failure print the
    // names of the parts left over.
    EXPECT_EQ(drawnParts(bot), std::vector<std::string>{});
}

TEST_F(CharacterTemplateTest, AFallenPlayerLeavesNothingOfItsBody) {
    SceneObject& level = spawn("templates/levels/Level1.prefab.json");
    step();
    send(Events::GAME_STARTED);
    step();
    // The player is taken from a whole level rather than spawned alone, and is looked up by path
    // under the level's root.
    SceneObject& player = child(level, "Player");
    player.getComponent<PlayerController>()->applyDamage(100000);
    step();
    EXPECT_EQ(drawnParts(player), std::vector<std::string>{});
}

// Drawn off screen: the bar of a bot seen from in front, above its head.
class HealthBarPictureTest : public CharacterTemplateTest {
protected:
    static constexpr int kSize = 128;
    // One window serves the whole suite and is released after its last test. If opening fails, the
    // window stays null and each test skips with the stored error.
    static void SetUpTestSuite() { s_window.open(kSize, kSize); }
    static void TearDownTestSuite() { s_window.window.reset(); }
    void SetUp() override {
        CharacterTemplateTest::SetUp();
        if (!s_window.window) GTEST_SKIP() << "no OpenGL 3.3 context in this environment: " << s_window.error;
        Screen::setSize(kSize, kSize);
    }
    /// Left and right ends (exclusive) of the bar's coloured run on the picture's middle row.
    std::pair<int, int> barRun() {
        step();
        Renderer::current().render(kSize, kSize);
        const auto frame = Renderer::current().readFrame();
        int left = -1, right = -1;
        for (int x = 0; x < kSize; ++x) {
            const Color c = frame->getPixel(x, kSize / 2);
            // Red, green and yellow pass, since red plus green is high and blue is low. White
            // fails on blue, and the black background fails on the sum.
            if (c.r + c.g > 0.8f && c.b < 0.3f) {
                if (left < 0) left = x;
                right = x + 1;
            }
        }
        return {left, right};
    }
    static inline testing_support::OffscreenWindow s_window;
};

TEST_F(HealthBarPictureTest, ABarAtHalfHealthIsDrawnHalfAsWideFromTheLeft) {
    SceneObject& camera = makeObject("Camera");
    camera.setTag(Camera::kMainCameraTag);
    camera.transform().setPosition({0, 2.5f, -2.0f});
    camera.addComponent<Camera>().backgroundColor = Color::black();
    SceneObject& bot = spawn(kBotTemplate);
    // Only the bar: the emblem and the name stand in front of it or above it.
    child(bot, "Emoji").setActive(false);
    child(bot, "NameTag").setActive(false);
    step();
    HealthBar& bar = *child(bot, "HealthBar").getComponent<HealthBar>();

    const auto [fullLeft, fullRight] = barRun();
    ASSERT_GE(fullLeft, 0) << "no bar drawn";
    // The full bar must be wider than 30 pixels, or the two-pixel tolerance below would say little
    // about half the width.
    ASSERT_GT(fullRight - fullLeft, 30);
    bar.changeHealthBar(50.0f);
    const auto [halfLeft, halfRight] = barRun();
    EXPECT_NEAR(halfLeft, fullLeft, 1);
    // A full bar 60 pixels wide must shrink to between 28 and 32. The left end may shift by one
    // pixel at most, which rules out a bar that shrinks towards its centre.
    EXPECT_NEAR(halfRight - halfLeft, (fullRight - fullLeft) / 2.0f, 2.0f);
    bar.changeHealthBar(0.0f);
    // At zero no coloured pixel may remain on the row, which barRun reports as -1.
    EXPECT_EQ(barRun().first, -1);
}

}  // namespace
