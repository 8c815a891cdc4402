/*
 * Holds only the reflection definition of RangedFloat, whose functions are inline.
 */
#include "audio/RangedFloat.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(Vexlo::RangedFloat)
