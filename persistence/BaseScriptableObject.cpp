/*
 * Defines the reflection data for the data asset base class.
 */
#include "persistence/BaseScriptableObject.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(Vexlo::BaseScriptableObject)
