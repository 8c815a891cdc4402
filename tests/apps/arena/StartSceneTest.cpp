#include <gtest/gtest.h>

#include "apps/arena/StartScene.h"
#include "core/Dispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

class StartSceneTest : public testing_support::EngineFixture {};

TEST_F(StartSceneTest, HoldsAPersistentDispatcher) {
    arena::loadStartScene(world());
    Vexlo::Dispatcher* dispatcher = Vexlo::Dispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->sceneObject().scene(), &world().persistentScene());
    EXPECT_TRUE(log().contains("[Dispatcher::Awake] SingletonDontDestroy object initialized."));
    step(3);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
