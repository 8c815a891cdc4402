/*
 * Turns mouse input into motion in two ways: panning and scaling take effect in the same frame,
 * while rotation is first added to a pending amount that each update partly applies. Drags work on
 * differences between frames, so the remembered mouse position moves along after every use.
 */
#include "camera/MouseDragOrbit.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/Transform.h"

void MouseDragOrbit::awake() {
    _needRotateX = 0.0f;
    _needRotateY = 0.0f;
    // Scale tracking starts at 1, so the first update replaces the object's own local scale.
    _currentScale = 1.0f;
}

void MouseDragOrbit::update() {
    using engine::Input;
    using engine::MouseButton;
    const engine::Vector3 mouse{Input::mousePosition(), 0.0f};
    // Starting from the press position makes the first frame's difference zero, so the object does
    // not jump.
    if (Input::getMouseButtonDown(MouseButton::Right)) _lastMousePositionRight = mouse;
    if (Input::getMouseButtonUp(MouseButton::Right)) _lastMousePositionRight = engine::Vector3{0.0f};
    if (Input::getMouseButtonDown(MouseButton::Middle)) _lastMousePositionMid = mouse;
    if (Input::getMouseButtonUp(MouseButton::Middle)) _lastMousePositionMid = engine::Vector3{0.0f};

    // A remembered position of zero means "not dragging".
    if (Input::getMouseButton(MouseButton::Right) && _lastMousePositionRight != engine::Vector3{0.0f}) {
        _needRotateX += (_lastMousePositionRight.x - mouse.x) * _rotateSpeedX;
        _needRotateY += (_lastMousePositionRight.y - mouse.y) * _rotateSpeedY;
        _lastMousePositionRight = mouse;
    }
    engine::Transform& self = transform();
    if (Input::getMouseButton(MouseButton::Middle) && _lastMousePositionMid != engine::Vector3{0.0f}) {
        const engine::Vector3 pan = self.up() * (_panSpeed * (_lastMousePositionMid.y - mouse.y)) +
                                    self.right() * (_panSpeed * (_lastMousePositionMid.x - mouse.x));
        self.setPosition(self.position() + pan);
        _lastMousePositionMid = mouse;
    }

    const float wheel = Input::mouseScrollDelta().y;
    if (wheel > 0.0f) _currentScale += _zoomSpeed;
    else if (wheel < 0.0f) _currentScale -= _zoomSpeed;
    // Clamping the stored value stops extra notches piling up at a limit: with the defaults, one
    // notch back from 2.0 gives 1.9 at once.
    _currentScale = std::clamp(_currentScale, _zoomClamp.x, _zoomClamp.y);

    // A 50 pixel drag to the left adds 10 degrees at the default speed; this frame applies 2 and
    // leaves 8, the next applies 1.6.
    const float turnX = _needRotateX * _rotateLerp;
    const float turnY = _needRotateY * _rotateLerp;
    if (turnX != 0.0f || turnY != 0.0f) {  // a round trip through Euler angles is not free of drift
        engine::Vector3 euler = self.eulerAngles();
        // Horizontal mouse movement turns about the y axis and vertical movement about the x axis,
        // hence the crossed names.
        euler.y += turnX;
        euler.x += turnY;
        self.setEulerAngles(euler);
    }
    self.setLocalScale(engine::Vector3{_currentScale});
    _needRotateX -= turnX;
    _needRotateY -= turnY;
}

ENGINE_REFLECT_DEFINE(MouseDragOrbit)
