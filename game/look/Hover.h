#pragma once
// Makes its object bob up and down and turn about the vertical, as pick-ups wait to be taken.
// It moves its own object only; put it on a model inside the pick-up, so colliders stay still.

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class Hover : public engine::Component {
public:
    /// Metres up and down from the rest height, and bobs a second.
    float _height = 0.15f;
    float _rate = 0.8f;
    /// Degrees a second about the vertical.
    float _turnSpeed = 90.0f;

    void start() override;
    void update() override;

    ENGINE_REFLECT(Hover, "Hover", engine::Component, _height, _rate, _turnSpeed)

private:
    engine::Vector3 _rest{0.0f};
    engine::Vector3 _restAngles{0.0f};
    float _turned = 0.0f;
    float _time = 0.0f;
    bool _started = false;
};
