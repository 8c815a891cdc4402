/*
 * Supplies the reflection definition for the component whose behaviour sits in its header.
 */
#include "util/tasks/TargetPoint.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(Vexlo::TargetPoint)
