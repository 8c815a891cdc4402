/*
 * Holds the tuning amounts, the starting values and the wandering point, all reflected; the source
 * file combines them as start + amount * currentValue.
 */
#pragma once
// Shakes a light: intensity, range and position follow a point that wanders inside the unit sphere.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/render/Light.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class LightFlicker2 : public engine::Component {
public:
    // The largest change either way: starting at 5, an x of -0.5 gives 5 - 1.5 = 3.5.
    float amountIntensity = 3.0f;
    float amountRange = 0.6f;
    float amountPos = 0.3f;
    float speed = 1.0f;
    // start() overwrites this and startRange when a light is found, and startPos regardless.
    float startIntensity = 0.0f;
    float startRange = 0.0f;
    engine::Vector3 startPos{0.0f};
    float randomSpeed = 0.0f;
    engine::Vector3 targetValue{0.0f};
    engine::Vector3 currentValue{0.0f};
    engine::Ref<engine::Light> light;

    void start() override;
    void update() override;

private:
    void pickTarget();

public:
    ENGINE_REFLECT(LightFlicker2, "LightFlicker2", engine::Component, amountIntensity, amountRange, amountPos, speed,
                   startIntensity, startRange, startPos, randomSpeed, targetValue, currentValue, light)
};
