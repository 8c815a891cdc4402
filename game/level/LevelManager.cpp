#include "game/level/LevelManager.h"

#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"

int LevelManager::indexOfLevel(int levelNumber) const {
    const int count = static_cast<int>(_levels.size());
    // A record that says level 0 (or less) must not index before the list.
    return ((levelNumber - 1) % count + count) % count;
}

void LevelManager::initialize() {
    if (_levels.empty()) {
        engine::Log::warning(kNoLevels);
        return;
    }
    _database = dynamic_cast<Database*>(Vexlo::BaseDatabase::instance());
    _levelIndex = indexOfLevel(level());
}

LevelSO* LevelManager::nextLevel() {
    if (_levels.empty()) return nullptr;
    if (_dataSO && _dataSO->level == std::numeric_limits<int32_t>::max()) {
        // The record holds a 32-bit number: at its largest the level number stays, and so does the level.
        engine::Log::warning(kLevelNumberAtItsLargest);
        if (_database) _database->saveGame();
        return currentLevel();
    }
    if (_dataSO) _dataSO->level += 1;
    _levelIndex = (_levelIndex + 1) % static_cast<int>(_levels.size());
    if (_database) _database->saveGame();
    return currentLevel();
}

LevelSO* LevelManager::currentLevel() const {
    if (_levels.empty()) return nullptr;
    return _levels[static_cast<size_t>(_levelIndex)].get();
}

ENGINE_REFLECT_DEFINE(LevelManager)
