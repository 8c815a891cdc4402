#include "camera/CameraManager.h"

#include "core/EventNames.h"
#include "core/VexloExtensions.h"
#include "engine/reflect/ReflectDefine.h"

namespace {
Vexlo::EventHandler<engine::Transform*> handlerOf(CameraManager* manager) {
    return {manager, &CameraManager::initializeCam};
}
}  // namespace

void CameraManager::onEnable() {
    Vexlo::VexloExtensions::addListener<engine::Transform*>(*this, Vexlo::Events::PLAYER_INITIALIZED, handlerOf(this));
}

void CameraManager::onDisable() {
    Vexlo::VexloExtensions::removeListener<engine::Transform*>(*this, Vexlo::Events::PLAYER_INITIALIZED, handlerOf(this));
}

void CameraManager::initializeCam(engine::Object* /*sender*/, Vexlo::Event<engine::Transform*>& e) {
    if (_layerCam) {
        if (engine::Camera* main = engine::Camera::main()) _layerCam->setFieldOfView(main->fieldOfView());
    }
    if (_vCam) _vCam->setFollow(e.data());
}

ENGINE_REFLECT_DEFINE_TEMPLATE(Vexlo::BaseCameraManager<Vexlo::CameraType>)
ENGINE_REFLECT_DEFINE(CameraManager)
