/*
 * Each late update turns the label toward the main camera, looked up once in awake(); with no
 * camera found, the label keeps its rotation.
 */
#include "game/player/CameraFacing.h"

#include "engine/reflect/ReflectDefine.h"

#include "engine/render/Camera.h"

using namespace engine;

void faceCameraUpright(Transform& self, const Transform& camera) {
    const Transform* parent = self.parent();
    // With the parent at x 3 and the camera at (8, 10, -6), the label looks at (3, 10, -6).
    const float x = parent ? parent->position().x : self.position().x;
    const Vector3 cam = camera.position();
    self.lookAt(Vector3(x, cam.y, cam.z));
}

void CameraFacing::awake() {
    if (Camera* camera = Camera::main()) _mainCam = &camera->transform();
}

void CameraFacing::lateUpdate() {
    if (_mainCam) faceCameraUpright(transform(), *_mainCam);
}

ENGINE_REFLECT_DEFINE(CameraFacing)
