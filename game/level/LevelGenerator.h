#pragma once
// Puts a level into the scene: removes the previous level instance and instantiates the new
// definition's template at the world origin.

#include "core/BaseSingleton.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Level.h"
#include "game/level/LevelSO.h"

class LevelGenerator : public Vexlo::BaseSingleton<LevelGenerator> {
public:
    /// Nothing to prepare.
    void initialize() {}
    /// Replaces the level in the scene with `levelSO`'s, sends SPAWN_ENEMY, sets the level up and
    /// returns its root component. The old instance goes at the end of the frame. Null (with a
    /// warning) when the definition has no template or its root has no `Level`.
    Level* loadLevel(LevelSO* levelSO);

    [[nodiscard]] Level* generatedLevel() const { return _generatedLevel.get(); }
    [[nodiscard]] LevelSO* levelSO() const { return _levelSO.get(); }

private:
    engine::Ref<LevelSO> _levelSO;
    engine::Ref<Level> _generatedLevel;

public:
    using Base = Vexlo::BaseSingleton<LevelGenerator>;
    ENGINE_REFLECT(LevelGenerator, "LevelGenerator", Base)
};
