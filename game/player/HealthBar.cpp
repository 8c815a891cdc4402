#include "game/player/HealthBar.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Camera.h"

using namespace engine;

void HealthBar::awake() {
    if (Camera* camera = Camera::main()) _mainCam = &camera->transform();
}

void HealthBar::update() {
    if (!_mainCam) return;
    // Only the camera's height and depth count, so the bar does not turn sideways with the character.
    const Transform* parent = transform().parent();
    const float x = parent ? parent->position().x : transform().position().x;
    const Vector3 cam = _mainCam->position();
    transform().lookAt(Vector3(x, cam.y, cam.z));
}

void HealthBar::changeHealthBar(float currentHealth) {
    if (!health) return;
    health->setFillAmount(currentHealth / 100.0f);
    health->color = Color::hsvToRgb(currentHealth / 360.0f, 1.0f, 1.0f);
}

ENGINE_REFLECT_DEFINE(HealthBar)
