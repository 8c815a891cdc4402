/*
 * Instantiates the reflection data declared in the header for the controller records, so generic
 * code can read and write their fields by name.
 */
#include "engine/anim/AnimatorControllerDefinition.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(engine::AnimationStateDefinition)
ENGINE_REFLECT_DEFINE(engine::AnimatorConditionDefinition)
ENGINE_REFLECT_DEFINE(engine::AnimatorTransitionDefinition)
ENGINE_REFLECT_DEFINE(engine::AnimatorLayerDefinition)
ENGINE_REFLECT_DEFINE(engine::AnimatorParameterDefinition)
ENGINE_REFLECT_DEFINE(engine::AnimatorControllerDefinition)
