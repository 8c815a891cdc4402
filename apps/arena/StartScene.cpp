#include "apps/arena/StartScene.h"

#include "core/Dispatcher.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/World.h"
#include "persistence/Database.h"

namespace arena {

engine::Scene& loadStartScene(engine::World& world) {
    // The dispatcher is core's and declares no fields; documents name it by this class name.
    engine::registerType<Vexlo::Dispatcher>("Vexlo.Dispatcher");
    engine::Scene& scene = engine::loadScene(kStartScenePath);
    world.setActiveScene(scene);
    return scene;
}

}  // namespace arena
