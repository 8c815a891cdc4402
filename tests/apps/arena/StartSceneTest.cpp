/*
 * Loads the start scene and checks what it leaves behind: a dispatcher living in the persistent
 * scene, named physics layers, and a few frames without a logged error.
 */
#include <gtest/gtest.h>

#include "apps/arena/StartScene.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

class StartSceneTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // Assets loaded by the scene are dropped while the engine fixture is still up, so the next
        // test starts without them.
        engine::AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }
};

TEST_F(StartSceneTest, AppliesThePhysicsSettingsAndHoldsAPersistentDispatcher) {
    arena::loadStartScene(world());
    Vexlo::Dispatcher* dispatcher = Vexlo::Dispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->sceneObject().scene(), &world().persistentScene());
    EXPECT_TRUE(log().contains("[Dispatcher::Awake] SingletonDontDestroy object initialized."));
    EXPECT_EQ(engine::Physics::settings().layerToName(13), "Building");
    EXPECT_EQ(engine::Physics::settings().layerToName(7), "Player");
    // Errors are counted after some frames have run, so those logged during updates are caught as
    // well as those from loading.
    step(3);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
