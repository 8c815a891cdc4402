#pragma once
// The scene's light by day and by night: ambient light, the sun's colour and strength, a rim
// light on outlines and the glow around the player. It starts in the day look and blends to the
// other look over `_blendSeconds` when a night or a day begins (CAN_FIGHT). The post-processing
// grade of the two phases is the weather controller's; this keeps characters readable under it.

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"

struct LightingSet {
    engine::Color ambient{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color sun{1.0f, 1.0f, 1.0f, 1.0f};
    float sunIntensity = 1.0f;
    engine::Color rim{0.0f, 0.0f, 0.0f, 1.0f};
    float glowIntensity = 0.0f;

    ENGINE_REFLECT_STRUCT(LightingSet, "LightingSet", ambient, sun, sunIntensity, rim, glowIntensity)
};

class LightingLook : public engine::Component {
public:
    LightingSet _day;
    LightingSet _night;
    /// The point light that follows the player; may be none.
    engine::Ref<engine::Light> _glow;
    float _blendSeconds = 1.5f;

    LightingLook();
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    /// How far the look is from day (0) to night (1).
    [[nodiscard]] float nightShare() const { return _share; }

private:
    void onCanFight(engine::Object* sender, Vexlo::Event<bool>& e);
    void apply();

    float _share = 0.0f;
    bool _isNight = false;
    engine::Ref<engine::Light> _sun;  // the scene's directional light

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(LightingLook, "LightingLook", engine::Component, _day, _night, _glow, _blendSeconds)
};
