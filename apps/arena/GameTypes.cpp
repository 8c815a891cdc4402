/*
 * Makes the game's classes known to the type registry, so that documents can create them by name.
 * One function does it in four steps: the dispatcher under an explicit name, the combat types
 * through their own function, a long list through a helper template, and the look and UI
 * components by naming their static types. The large include list serves those steps, as each
 * class must be complete where its static type is asked for. A class that documents name but no
 * code uses depends on being listed here.
 */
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
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/bots/CombatTypes.h"
#include "game/daynight/EliminationBanner.h"
#include "game/daynight/NightController.h"
#include "game/daynight/PowerUpSpawner.h"
#include "game/daynight/StateController.h"
#include "game/feedback/SettingsSwitches.h"
#include "game/level/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSO.h"
#include "game/look/CharacterPaint.h"
#include "game/look/CharacterPose.h"
#include "game/look/DeathPuff.h"
#include "game/look/HitFlash.h"
#include "game/look/HitShake.h"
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
#include "ui/game/ResultCard.h"
#include "ui/game/UIGameMenuCanvas.h"
#include "ui/joystick/JoystickGameStartReset.h"
#include "ui/joystick/SwipeTrail.h"
#include "ui/joystick/UITutorial.h"
#include "ui/menu/UIManager.h"
#include "ui/popup/PopupManager.h"

namespace arena {

namespace {

// Naming a class here links the source file that defines it, and so its registration, into the
// program even when no code of the game uses it: documents create it by name.
template <class... Classes>
void registerClasses() {
    (engine::TypeRegistry::add(Classes::staticType()), ...);
}

}  // namespace

// Has to run before the first document that names one of these classes is loaded. For a new class,
// include its header and add it to the list below; it needs a staticType(), which the shown
// classes get from their reflection macro. FrameCounter shows why the list matters: its source
// file holds nothing but the reflection definition, so ordinary code that counts frames through
// the header gives the linker no reason to bring that file in.
void registerGameTypes() {
    // The dispatcher is core's and declares no fields; documents name it by this class name.
    engine::registerType<Vexlo::Dispatcher>("Vexlo.Dispatcher");
    // The combat types keep their own list, so a new one belongs in registerAll() and not in the
    // list below.
    CombatTypes::registerAll();
    // The helper expands to one TypeRegistry::add call per class, made from left to right, so
    // types are added in the order written. Plain records such as PhoneResolution and PopupInfo
    // stand beside components, because documents can hold them as data too. The statements after
    // this call are different: they discard the type that staticType() returns and add nothing
    // themselves, so those classes rely on the registration in their own source files, which the
    // mention links in. Moving a class from one group to the other therefore changes how it gets
    // registered.
    registerClasses<Vexlo::ControlPanelController,
                    Vexlo::SceneManager,
                    Vexlo::TransitionAgent,
                    Vexlo::DeviceManager,
                    Vexlo::ApplicationManager,
                    Vexlo::PhoneResolution,
                    Vexlo::SSMaster,
                    Vexlo::FrameCounter,
                    CameraManager,
                    MainCamera,
                    TransitionCamera,
                    FOVController,
                    MakeCharacterVisible,
                    engine::NavMeshSurface,
                    engine::Camera,
                    engine::FollowCameraRig,
                    engine::Light,
                    engine::ColorAdjustments,
                    engine::ChannelMixer,
                    engine::Vignette,
                    engine::VolumeProfile,
                    engine::PostProcessVolume,
                    engine::PrimitiveShape,
                    engine::TweenComponent,
                    engine::Canvas,
                    engine::CanvasScaler,
                    engine::CanvasGroup,
                    engine::Selectable,
                    engine::Button,
                    engine::Toggle,
                    engine::Dropdown,
                    engine::FloatingJoystick,
                    engine::Text,
                    NightController,
                    PowerUpSpawner,
                    StateController,
                    GameManager,
                    Level,
                    LevelGenerator,
                    LevelManager,
                    LevelSO,
                    ColorAdjustmentSO,
                    ChannelMixerSO,
                    VignetteSO,
                    WeatherController,
                    DevPanelButtons,
                    GameInitializer,
                    HintPopupJob,
                    ScreenAnnouncer,
                    Vexlo::LocalizationData,
                    Vexlo::TextLocalization,
                    Database,
                    Vexlo::TimebasedData,
                    Vexlo::TimeBasedActionManager,
                    UIGameMenuCanvas,
                    JoystickGameStartReset,
                    UITutorial,
                    SwipeTrail,
                    Vexlo::UIManager,
                    Vexlo::PopupManager::PopupInfo,
                    Vexlo::PopupManager>();
    // The look's own components (naming them keeps their registration in the program).
    (void)CharacterPose::staticType();
    (void)CharacterPaint::staticType();
    (void)Hover::staticType();
    (void)HitShake::staticType();
    (void)HitFlash::staticType();
    (void)DeathPuff::staticType();
    (void)LightingLook::staticType();
    // The same for the UI's sprite atlases, switches, banner and result texts.
    (void)engine::SpriteAtlas::staticType();
    (void)game::SettingsSwitches::staticType();
    (void)EliminationBanner::staticType();
    (void)ResultCard::staticType();
}

}  // namespace arena
