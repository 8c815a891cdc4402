#pragma once
// The game's camera manager. Its only duty in a match: when the player announces itself
// (PLAYER_INITIALIZED, data: the player's transform) it points the follow-camera rig at it and
// gives the layer camera the main camera's field of view. It listens for nothing else: the
// base's "ChangeCamera" listener is not registered.

#include "camera/BaseCameraManager.h"
#include "camera/CameraType.h"
#include "core/Event.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/scene/Transform.h"

class CameraManager : public Vexlo::BaseCameraManager<Vexlo::CameraType> {
public:
    using Base = Vexlo::BaseCameraManager<Vexlo::CameraType>;

    CameraManager();
    void onEnable() override;
    void onDisable() override;

    /// PLAYER_INITIALIZED: the rig follows the event's transform.
    void initializeCam(engine::Object* sender, Vexlo::Event<engine::Transform*>& e);

    engine::Ref<engine::FollowCameraRig> _vCam;
    engine::Ref<engine::Camera> _layerCam;

private:
    // The base manager's list ("ChangeCamera") is never subscribed: these hooks replace its own.
    Vexlo::EventSubscriptions _playerSubscriptions;

public:
    ENGINE_REFLECT(CameraManager, "CameraManager", Base, _vCam, _layerCam)
};
