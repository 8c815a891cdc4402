#pragma once
// Keeps the player visible: every frame a ray goes from the camera to the player, and a building
// that blocks it is made nearly transparent (the own material alpha of its renderer and of its
// parts' renderers, such as a roof, which the renderer draws) until the view is clear again. When the player announces itself it also points
// the follow-camera rig at it; the check stops when the level ends (a faded building stays so).

#include <memory>
#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class MakeCharacterVisible : public engine::Component {
public:
    /// Longest ray, in world units.
    static constexpr float kRayLength = 100.0f;

    MakeCharacterVisible();
    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// PLAYER_INITIALIZED: watch the event's transform and point the rig at it.
    void initialize(engine::Object* sender, Vexlo::Event<engine::Transform*>& e);
    /// LEVEL_COMPLETED and LEVEL_FAILED: the check stops.
    void gameStopped(engine::Object* sender, Vexlo::Event<engine::Object*>& e);
    /// Sets the alpha of the current building's materials, keeping their colours.
    void changeAlpha(float alpha);

    [[nodiscard]] engine::Transform* currentBuilding() const { return _currentBuilding.get(); }

    engine::Ref<engine::Transform> _player;
    engine::Ref<engine::Transform> _camera;
    float _wantedAlpha = 0.1f;
    engine::Ref<engine::FollowCameraRig> _vCAm;
    bool run = false;

private:
    /// The renderer materials of the building and its parts (none when it has no renderer).
    static std::vector<std::shared_ptr<engine::Material>> materialsOf(engine::Transform& building);

    engine::Ref<engine::Transform> _currentBuilding;
    std::vector<std::shared_ptr<engine::Material>> _currentBuildingMats;
    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(MakeCharacterVisible, "MakeCharacterVisible", engine::Component, _player, _camera, _wantedAlpha,
                   _vCAm, run)
};
