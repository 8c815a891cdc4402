/*
 * Takes the light's intensity at start as the full value and rewrites it each frame from noise
 * sampled at the scaled running time.
 */
#include "util/tasks/LightFlicker.h"

#include "engine/base/PerlinNoise.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

void LightFlicker::start() {
    // An authored light takes precedence over the search. Without any light, update() does
    // nothing.
    if (!_light) _light = sceneObject().getComponent<engine::Light>();
    if (_light) _initialIntensity = _light->intensity;
}

void LightFlicker::update() {
    if (!_light) return;
    // The speed scales the total time, so changing it mid-run makes the noise jump: at 100
    // seconds, going from 1 to 2 moves t from 100 to 200.
    const float t = engine::Time::time() * _flickerSpeed;
    const float noise = engine::PerlinNoise::sample(t, t);
    // With an initial intensity of 2, noise 0.5 gives lerp(1, 2, 0.5) = 1.5.
    _light->intensity = engine::math::lerp(0.5f * _initialIntensity, _initialIntensity, noise);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::LightFlicker)
