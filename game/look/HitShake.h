#pragma once
// A short shake of the camera when the player is hit (CHARACTER_HIT for the player); bots' hits
// leave the camera still.

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/scene/Component.h"
#include "game/shared/EventData.h"

class HitShake : public engine::Component {
public:
    engine::Ref<engine::FollowCameraRig> _rig;
    /// World units across the view, and seconds.
    float _amplitude = 0.12f;
    float _seconds = 0.18f;

    HitShake();
    void onEnable() override;
    void onDisable() override;

private:
    void onCharacterHit(engine::Object* sender, Vexlo::Event<EventData::CharacterHit>& e);

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(HitShake, "HitShake", engine::Component, _rig, _amplitude, _seconds)
};
