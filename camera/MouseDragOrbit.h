#pragma once
// A mouse inspection control: right drag turns the object (easing out over the next frames),
// middle drag pans it along its own axes, the wheel scales it within a clamp.

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class MouseDragOrbit : public engine::Component {
public:
    void awake() override;
    void update() override;

    /// Degrees per pixel.
    float _rotateSpeedX = 0.2f;
    float _rotateSpeedY = 0.2f;
    /// Scale step per wheel notch.
    float _zoomSpeed = 0.1f;
    /// World units per pixel.
    float _panSpeed = 0.01f;
    /// Minimum and maximum scale.
    engine::Vector2 _zoomClamp{0.5f, 2.0f};
    /// Fraction of the pending turn applied per frame.
    float _rotateLerp = 0.2f;

    [[nodiscard]] engine::Vector2 pendingTurn() const { return {_needRotateX, _needRotateY}; }
    [[nodiscard]] float currentScale() const { return _currentScale; }

private:
    engine::Vector3 _lastMousePositionRight{0.0f};
    engine::Vector3 _lastMousePositionMid{0.0f};
    float _needRotateX = 0.0f;
    float _needRotateY = 0.0f;
    float _currentScale = 1.0f;

public:
    ENGINE_REFLECT(MouseDragOrbit, "MouseDragOrbit", engine::Component, _rotateSpeedX, _rotateSpeedY, _zoomSpeed,
                   _panSpeed, _zoomClamp, _rotateLerp)
};
