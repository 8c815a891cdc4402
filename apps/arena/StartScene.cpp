/*
 * Brings up the start scene and answers questions about what the loaded world shows.
 * loadStartScene has to run first; the other two functions search the world's live objects on each
 * call and keep no state of their own.
 */
#include "apps/arena/StartScene.h"

#include "apps/arena/GameTypes.h"

#include "app/devpanel/ControlPanelController.h"
#include "core/Dispatcher.h"
#include "game/daynight/EliminationBanner.h"
#include "ui/popup/Popup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneLoading.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/World.h"
#include "persistence/Database.h"

namespace arena {

engine::Scene& loadStartScene(engine::World& world) {
    // Project settings first: layer names and the collision matrix hold for every scene.
    engine::Physics::settings().loadFile((engine::AssetDatabase::root() / kPhysicsSettingsPath).string());
    // Must come before the load, since the scene document finds its classes by name.
    registerGameTypes();
    // Through the scene loader, so that the start scene's components hear that it has loaded.
    engine::Scene& scene = engine::SceneLoading::current().loadSceneOrThrow(kStartSceneName);
    world.setActiveScene(scene);
    return scene;
}

bool momentShowing(engine::World& world, const std::string& moment) {
    if (moment == "banner") {
        // A banner object can exist without showing, so it is asked; for popups, being found is
        // enough. An unknown moment name gives false.
        for (const EliminationBanner* banner : world.findObjectsOfType<EliminationBanner>())
            if (banner->showing()) return true;
    } else if (moment == "popup") {
        return !world.findObjectsOfType<Vexlo::Popup>().empty();
    }
    return false;
}

bool openDeveloperPanel(engine::World& world) {
    for (Vexlo::ControlPanelController* controller : world.findObjectsOfType<Vexlo::ControlPanelController>()) {
        // Skips controllers with no panel assigned; the first one that has a panel is opened and
        // the search stops.
        if (!controller->panel) continue;
        controller->panel->setActive(true);
        controller->updateData();
        return true;
    }
    return false;
}

}  // namespace arena
