#pragma once
// Lets a light's intensity wander smoothly between half and full, driven by Perlin noise.

#include "engine/object/Ref.h"
#include "engine/render/Light.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace Vexlo {

class LightFlicker : public engine::Component {
public:
    /// Found on the same object when not authored.
    engine::Ref<engine::Light> _light;
    /// Noise coordinates per second.
    float _flickerSpeed = 1.0f;
    float _initialIntensity = 0.0f;

    void start() override;
    void update() override;

    ENGINE_REFLECT(LightFlicker, "Vexlo.LightFlicker", engine::Component, _light, _flickerSpeed, _initialIntensity)
};

}  // namespace Vexlo
