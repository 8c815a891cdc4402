/*
 * Defines the reflection data of a level definition, which is data only.
 */
#include "game/level/LevelSO.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(LevelSO)
