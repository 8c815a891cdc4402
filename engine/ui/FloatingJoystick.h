#pragma once
// The floating on-screen joystick control.
//
// Its object is the touch area (a rect transform with a graphic that is a raycast target, so the
// event system routes touches to it). A finger that lands in the area shows the base there and
// owns the control until it lifts; the handle follows the finger within `handleRange` of the
// base's radius. The axes are the handle's offset as a fraction of that radius, in [-1, 1].
//
// It takes pointer events from the event system, which reads engine/input, so every input
// source (a device, a scripted test, an autoplay pilot) drives it the same way. While no finger
// owns it, keys (WASD, arrows) and the gamepad's left stick feed the axes when `acceptKeysAndGamepad`
// is set, for desktop play.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Which axes the control reports; the other one reads 0.
enum class JoystickAxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class FloatingJoystick : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    /// The base that appears where the finger lands; hidden while the control is idle.
    Ref<RectTransform> background;
    /// The handle, a child of the base, at the base's centre when idle.
    Ref<RectTransform> handle;
    /// How far the handle may travel, as a fraction of the base's radius.
    float handleRange = 1.0f;
    /// Inputs shorter than this fraction of the full range read as zero.
    float deadZone = 0.0f;
    JoystickAxisOptions axisOptions = JoystickAxisOptions::Both;
    /// A snapped axis reads -1, 0 or 1: ±1 while the direction is within 67.5 degrees of that
    /// axis, so both snapped axes together give eight directions.
    bool snapX = false;
    bool snapY = false;
    /// Keys and the gamepad stick feed the axes while no finger owns the control.
    bool acceptKeysAndGamepad = true;

    /// In [-1, 1]; positive to the right.
    [[nodiscard]] float horizontal() const { return _input.x; }
    /// In [-1, 1]; positive upwards.
    [[nodiscard]] float vertical() const { return _input.y; }
    [[nodiscard]] Vector2 direction() const { return _input; }
    /// True while a finger owns the control.
    [[nodiscard]] bool isHeld() const { return _pointerId != kNoPointer; }

    /// Clears the input, recentres the handle, hides the base and releases the finger: the
    /// finger has to lift and land again to drive the control.
    void resetInput();

    void awake() override;
    /// Hides the base again for controls whose references were set after awake (built in code).
    void start() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;

    /// The axes for a raw offset given as a fraction of the full range: dead zone, axis options
    /// and snapping applied. Exposed so that every feed (touch, keys) shares one rule.
    [[nodiscard]] Vector2 shapeInput(Vector2 raw) const;

private:
    static constexpr int kNoPointer = -1;

    /// The base's radius in screen pixels (its rectangle's half width times its world scale).
    [[nodiscard]] float radiusInPixels() const;
    void moveHandleTo(const Vector2& screenPosition);
    void showBase(bool visible);

    Vector2 _input{0.0f};
    int _pointerId = kNoPointer;
    Vector2 _baseCentre{0.0f};  ///< screen pixels
    bool _keyFed = false;

public:
    ENGINE_REFLECT(FloatingJoystick, "engine.FloatingJoystick", Component, background, handle, handleRange, deadZone,
                   axisOptions, snapX, snapY, acceptKeysAndGamepad)
};

}  // namespace engine
