#pragma once
// The top of the match: at the game scene's start it prepares the menus and the level list and
// loads the saved level; the result menu's buttons move to the next level or retry this one.

#include "camera/CameraManager.h"
#include "core/BaseSingleton.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelManager.h"
#include "ui/menu/UIManager.h"

class GameManager : public Vexlo::BaseSingleton<GameManager> {
public:
    void start() override { initialize(); }

    void initialize();
    /// The next level (level number plus one, saved).
    void nextLevel();
    /// The same level again; nothing is saved.
    void retryLevel();

private:
    /// Puts `levelSO`'s level in place, then sends LEVEL_LOADED. Nothing happens without a level.
    void loadLevel(LevelSO* levelSO);

    engine::Ref<Vexlo::UIManager> _uiManager;
    /// Held for the scene's wiring; the level flow does not call it.
    engine::Ref<CameraManager> _cameraManager;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<LevelGenerator> _levelGenerator;

public:
    using Base = Vexlo::BaseSingleton<GameManager>;
    ENGINE_REFLECT(GameManager, "GameManager", Base, _uiManager, _cameraManager, _levelManager, _levelGenerator)
};
