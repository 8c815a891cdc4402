#pragma once
// A puff where a character falls: put on the character's model, it plays `_puff` (a particle
// effect outside the model, so it still draws) when the model is hidden at death.

#include "engine/anim/ParticleEffect.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class DeathPuff : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> _puff;

    void onDisable() override;

    ENGINE_REFLECT(DeathPuff, "DeathPuff", engine::Component, _puff)
};
