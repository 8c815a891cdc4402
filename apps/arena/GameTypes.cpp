#include "apps/arena/GameTypes.h"

#include "app/devpanel/ControlPanelController.h"
#include "app/scenes/SceneManager.h"
#include "app/scenes/TransitionAgent.h"
#include "app/startup/DeviceManager.h"
#include "app/startup/FrameCounter.h"
#include "camera/CameraManager.h"
#include "camera/Cameras.h"
#include "camera/FOVController.h"
#include "camera/MakeCharacterVisible.h"
#include "core/Dispatcher.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/bots/CombatTypes.h"
#include "game/daynight/NightController.h"
#include "game/daynight/PowerUpSpawner.h"
#include "game/daynight/StateController.h"
#include "game/level/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSO.h"
#include "game/look/CharacterPaint.h"
#include "game/look/CharacterPose.h"
#include "game/look/Hover.h"
#include "game/look/LightingLook.h"
#include "game/look/LookAssets.h"
#include "game/look/WeatherController.h"
#include "game/startup/DevPanelButtons.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/HintPopupJob.h"
#include "game/startup/ScreenAnnouncer.h"
#include "localization/LocalizationData.h"
#include "localization/TextLocalization.h"
#include "persistence/Database.h"
#include "scheduling/TimeBasedActionManager.h"
#include "ui/game/UIGameMenuCanvas.h"
#include "ui/joystick/JoystickGameStartReset.h"
#include "ui/joystick/UITutorial.h"
#include "ui/menu/UIManager.h"
#include "ui/popup/PopupManager.h"

namespace arena {

void registerGameTypes() {
    // The dispatcher is core's and declares no fields; documents name it by this class name.
    engine::registerType<Vexlo::Dispatcher>("Vexlo.Dispatcher");
    CombatTypes::registerAll();
    // The look's own components (naming them keeps their registration in the program).
    (void)CharacterPose::staticType();
    (void)CharacterPaint::staticType();
    (void)Hover::staticType();
    (void)LightingLook::staticType();
}

}  // namespace arena
