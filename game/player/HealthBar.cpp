#include "game/player/HealthBar.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Camera.h"
#include "game/player/CameraFacing.h"

using namespace engine;

void HealthBar::awake() {
    if (Camera* camera = Camera::main()) _mainCam = &camera->transform();
}

void HealthBar::lateUpdate() {
    // Only the camera's height and depth count, so the bar does not turn sideways with the character.
    if (_mainCam) faceCameraUpright(transform(), *_mainCam);
}

void HealthBar::changeHealthBar(float currentHealth) {
    if (!health) return;
    health->setFillAmount(currentHealth / 100.0f);
    health->color = Color::hsvToRgb(currentHealth / 360.0f, 1.0f, 1.0f);
}

ENGINE_REFLECT_DEFINE(HealthBar)
