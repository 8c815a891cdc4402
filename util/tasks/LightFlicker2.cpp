/*
 * Moves currentValue towards a random target, picks a new one when it gets close, and applies the
 * result as offsets from the values read at start.
 */
#include "util/tasks/LightFlicker2.h"

#include "engine/base/Random.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

void LightFlicker2::start() {
    light = sceneObject().getComponent<engine::Light>();
    if (light) {
        startIntensity = light->intensity;
        startRange = light->range;
    }
    startPos = transform().position();
    pickTarget();
}

void LightFlicker2::pickTarget() {
    targetValue = engine::Random::insideUnitSphere();
    randomSpeed = engine::Random::range(10.0f, 40.0f) * speed;
}

void LightFlicker2::update() {
    // Each step covers a fraction of the remaining distance, so the point may never land exactly
    // on its target; the 0.1 margin ends the approach.
    if (engine::math::distance(currentValue, targetValue) < 0.1f) pickTarget();
    // At a speed of 20, a 0.01 s frame covers 0.2 of the way, while a 0.1 s frame would give 2 and
    // is clamped to 1 to prevent overshoot.
    const float fraction = engine::math::clamp01(engine::Time::deltaTime() * randomSpeed);
    currentValue = engine::math::lerp(currentValue, targetValue, fraction);
    if (light) {
        light->intensity = startIntensity + amountIntensity * currentValue.x;
        light->range = startRange + amountRange * currentValue.y;
    }
    transform().setPosition(startPos + amountPos * currentValue);
}

ENGINE_REFLECT_DEFINE(LightFlicker2)
