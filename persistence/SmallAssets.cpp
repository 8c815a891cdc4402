/*
 * Defines the reflection data for the small asset types.
 */
#include "persistence/SmallAssets.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(Vexlo::GameStateSO)
ENGINE_REFLECT_DEFINE(Vexlo::BuildSettingsSO)
ENGINE_REFLECT_DEFINE(Vexlo::PipelineChangerSO)
