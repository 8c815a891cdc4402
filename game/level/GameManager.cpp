/*
 * Every route to a level, whether start, next or retry, takes a definition from the level manager
 * and ends in loadLevel, the one place that sends LEVEL_LOADED.
 */
#include "game/level/GameManager.h"

#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"
#include "game/shared/Events.h"

void GameManager::initialize() {
    if (_uiManager) _uiManager->initalize();
    if (_levelManager) {
        // Must run before currentLevel: it turns the saved level number into the index that
        // currentLevel reads.
        _levelManager->initialize();
        loadLevel(_levelManager->currentLevel());
    }
}

void GameManager::nextLevel() {
    if (_levelManager) loadLevel(_levelManager->nextLevel());
}

void GameManager::retryLevel() {
    if (_levelManager) loadLevel(_levelManager->currentLevel());
}

void GameManager::loadLevel(LevelSO* levelSO) {
    // An empty level list loads nothing (LevelManager has warned).
    if (!levelSO || !_levelGenerator) return;
    _levelGenerator->loadLevel(levelSO);
    Vexlo::Event<engine::Object*> loaded(Events::LEVEL_LOADED, this);
    Vexlo::VexloExtensions::dispatchEvent<engine::Object*>(engine::Ref<engine::Component>(this), loaded);
}

ENGINE_REFLECT_DEFINE(GameManager)
