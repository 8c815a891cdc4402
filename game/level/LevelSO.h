#pragma once
// A level definition: the template instantiated when the level is played.

#include "engine/assets/Prefab.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "persistence/BaseScriptableObject.h"

class LevelSO : public Vexlo::BaseScriptableObject {
public:
    /// The level template; its root carries the `Level` component.
    engine::Ref<engine::Prefab> levelPrefab;

    ENGINE_REFLECT(LevelSO, "LevelSO", Vexlo::BaseScriptableObject, levelPrefab)
};
