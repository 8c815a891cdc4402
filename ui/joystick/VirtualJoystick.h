#pragma once
// A floating virtual joystick driven by the pointer events of its touch area: the base is
// placed where the finger lands, follows the finger when it is dragged too far, and the knob
// shows the offset. It reports a direction, an angle and a state; the player does not read it
// (it reads the engine's floating joystick control).
//
// Sizes come from the canvas scaler's reference resolution; pointer distances are screen pixels
// and are compared with them directly.

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

enum class VirtualJoystickState : int32_t { INACTIVE = 0, DEAD_ZONE = 1, ACTIVE = 2 };

class VirtualJoystick : public engine::Component {
public:
    engine::Ref<engine::EventTrigger> parent;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    /// The base; the knob is its child, placed relative to the base's centre.
    engine::Ref<engine::Image> joystick;
    engine::Ref<engine::Image> joystickInside;
    float screenRatio = 0.2f;
    float insideRatio = 0.5f;
    float deadZoneRatio = 0.1f;
    float followDistanceScreenRatio = 100.0f;
    /// Converts screen points to world points when set.
    engine::Ref<engine::Camera> uiCamera;
    float joystickSize = 0.0f;
    float insideSize = 0.0f;
    float deadZoneSize = 0.0f;
    float maxDistance = 0.0f;
    /// Unit vector from the base towards the finger; zero when released.
    engine::Vector2 direction{0.0f};
    /// Degrees, counter-clockwise from +x, of the knob offset.
    float angle = 0.0f;
    VirtualJoystickState state = VirtualJoystickState::INACTIVE;
    engine::Vector2 startPosition{0.0f};
    int startId = -1;
    float insideMaxDistance = 0.0f;

    /// Before the first frame: sizes, rectangles, the trigger entries; base and knob hidden.
    void start() override;

    void onPointerDown(engine::PointerEventData& event);
    void onPointerUp(engine::PointerEventData& event);
    void onPointerMove(engine::PointerEventData& event);
    /// Releases the joystick as a pointer-up would.
    void forcePointerUp();
    /// Places the base at `pos` (screen pixels) and recentres the knob.
    void setStartPosition(const engine::Vector2& pos);

private:
    void showBaseAndKnob(bool visible);

public:
    ENGINE_REFLECT(VirtualJoystick, "VirtualJoystick", engine::Component, parent, canvasScaler, joystick, joystickInside,
                   screenRatio, insideRatio, deadZoneRatio, followDistanceScreenRatio, uiCamera)
};
