/*
 * Sorts the screen into one of three aspect bands and applies that band's angle.
 */
#include "camera/FOVController.h"

#include "engine/platform/Screen.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Camera.h"

void FOVController::updateFov() {
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // Both bounds are inclusive; 1080 by 1920 gives 0.5625, between them, so fov_1080 applies.
    if (aspect <= kTallAspect) _currentFOV = fov_IPhoneX;
    else if (aspect >= kTabletAspect) _currentFOV = fov_IPad;
    else _currentFOV = fov_1080;
    if (engine::Camera* main = engine::Camera::main()) main->setFieldOfView(_currentFOV);
}

ENGINE_REFLECT_DEFINE(FOVController)
