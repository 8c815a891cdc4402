/*
 * Defines the reflection data of FrameCounter; the counting is in the header.
 */
#include "app/startup/FrameCounter.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(Vexlo::FrameCounter)
