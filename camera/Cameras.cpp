/*
 * Defines the reflection data of both rigs and their shared base.
 */
#include "camera/Cameras.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE_TEMPLATE(Vexlo::BaseCamera<Vexlo::CameraType>)
ENGINE_REFLECT_DEFINE(MainCamera)
ENGINE_REFLECT_DEFINE(TransitionCamera)
