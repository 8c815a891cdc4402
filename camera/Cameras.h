#pragma once
// The game's two camera rigs: the base rig without additions.

#include "camera/BaseCamera.h"
#include "camera/CameraType.h"

class MainCamera : public Vexlo::BaseCamera<Vexlo::CameraType> {
public:
    ENGINE_REFLECT(MainCamera, "MainCamera", Vexlo::BaseCamera<Vexlo::CameraType>)
};

class TransitionCamera : public Vexlo::BaseCamera<Vexlo::CameraType> {
public:
    ENGINE_REFLECT(TransitionCamera, "TransitionCamera", Vexlo::BaseCamera<Vexlo::CameraType>)
};
