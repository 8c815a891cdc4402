/*
 * Binds the handler once at construction, while enabling and disabling attach and detach it,
 * pairing each subscribe with an unsubscribe.
 */
#include "camera/CameraManager.h"

#include "core/EventNames.h"
#include "engine/reflect/ReflectDefine.h"

CameraManager::CameraManager() {
    _playerSubscriptions.on(Vexlo::Events::PLAYER_INITIALIZED, this, &CameraManager::initializeCam);
}

void CameraManager::onEnable() { _playerSubscriptions.subscribe(*this); }

void CameraManager::onDisable() { _playerSubscriptions.unsubscribe(); }

void CameraManager::initializeCam(engine::Object* /*sender*/, Vexlo::Event<engine::Transform*>& e) {
    // Each reference is optional and tested separately, so a missing layer camera or main camera
    // still lets the rig get its target.
    if (_layerCam) {
        if (engine::Camera* main = engine::Camera::main()) _layerCam->setFieldOfView(main->fieldOfView());
    }
    if (_vCam) _vCam->setFollow(e.data());
}

ENGINE_REFLECT_DEFINE_TEMPLATE(Vexlo::BaseCameraManager<Vexlo::CameraType>)
ENGINE_REFLECT_DEFINE(CameraManager)
