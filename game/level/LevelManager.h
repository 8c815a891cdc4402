#pragma once
// The level list and the index of the level in play. The saved record's level number grows
// without bound; the list repeats once exhausted.

#include <vector>

#include "core/BaseSingleton.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/level/LevelSO.h"
#include "persistence/BaseDataSO.h"
#include "persistence/Database.h"

class LevelManager : public Vexlo::BaseSingleton<LevelManager> {
public:
    /// Selects the level the saved level number points at. With an empty list it warns and
    /// selects nothing.
    void initialize();
    /// Advances the level number and the index (wrapping) and saves the record; returns the new
    /// level's definition. Null, with nothing changed, when the list is empty.
    LevelSO* nextLevel();

    /// The definition at the current index; null when the list is empty.
    [[nodiscard]] LevelSO* currentLevel() const;
    /// The saved level number (1-based); 1 without a record.
    [[nodiscard]] int level() const { return _dataSO ? _dataSO->level : 1; }
    [[nodiscard]] int levelIndex() const { return _levelIndex; }

    static constexpr const char* kNoLevels = "[LevelManager::initialize] Level count is zero!";
    static constexpr const char* kLevelNumberAtItsLargest =
        "[LevelManager::nextLevel] The level number is at its largest (2147483647); it stays there.";

private:
    /// (level - 1) modulo the level count, never negative.
    [[nodiscard]] int indexOfLevel(int levelNumber) const;

    std::vector<engine::Ref<LevelSO>> _levels;
    engine::Ref<DataSO> _dataSO;
    engine::Ref<Database> _database;
    int _levelIndex = 0;

public:
    using Base = Vexlo::BaseSingleton<LevelManager>;
    ENGINE_REFLECT(LevelManager, "LevelManager", Base, _levels, _dataSO)
};
