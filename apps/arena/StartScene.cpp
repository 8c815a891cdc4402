#include "apps/arena/StartScene.h"

#include "core/Dispatcher.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace arena {

engine::Scene& loadStartScene(engine::World& world) {
    engine::Scene& scene = world.createScene(kStartSceneName);
    engine::DeferredLifecycle deferred(world);
    engine::SceneObject::createIn(scene, "Dispatcher").addComponent<Vexlo::Dispatcher>();
    return scene;
}

}  // namespace arena
