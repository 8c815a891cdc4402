#pragma once
// The in-game screen: the level label, the start tutorial, the joystick and the map in step with
// the level's life, and the win or loss panel whose button leads to the next level or a retry.
//
// Layouts (on = active, off = inactive, blank = unchanged):
//   hideImages():  failure off, success off, retry off, next off, map off
//   showFailure(): failure on,  success off, retry on,  next off, map off, joystick off
//   showSuccess(): failure off, success on,  retry off, next on,  map off, joystick off
// The joystick and the map come back when the tutorial is touched.

#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "ui/joystick/UITutorial.h"
#include "ui/menu/UIBaseMenuCanvas.h"
#include "ui/menu/UIMenuType.h"

class UIGameMenuCanvas : public Vexlo::UIBaseMenuCanvas<Vexlo::UIMenuType> {
public:
    using Base = Vexlo::UIBaseMenuCanvas<Vexlo::UIMenuType>;
    /// The level label's key in the localization tables.
    static constexpr const char* kLevelKey = "Level";

    UIGameMenuCanvas();
    /// Registers with the menu manager and binds the two buttons.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Re-reads the level and resets the screen for a new attempt.
    void refresh();
    void hideImages();
    void showFailure();
    void showSuccess();
    /// Asks the game manager for the next level.
    void onNextAction();
    /// Asks the game manager to replay the level.
    void onRetryAction();

    void menuWillAppear() override {}
    void menuDidAppear() override {}
    void menuWillDisappear() override {}
    void menuDidDisappear() override {}

    void onLevelLoaded(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void onLevelCompleted(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    void onLevelFailed(engine::Object* sender, Vexlo::Event<engine::Object*>& e);

    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Image> _levelFailure;
    engine::Ref<engine::Image> _levelSuccess;
    engine::Ref<engine::Button> _retryBtn;
    engine::Ref<engine::Button> _nextBtn;
    engine::Ref<UITutorial> _tutorial;
    engine::Ref<engine::SceneObject> _joystick;
    engine::Ref<engine::SceneObject> _map;

private:
    engine::Ref<LevelManager> _levelManager;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(UIGameMenuCanvas, "UIGameMenuCanvas", Base, _levelText, _levelFailure, _levelSuccess, _retryBtn,
                   _nextBtn, _tutorial, _joystick, _map)
};
