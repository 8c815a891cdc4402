/*
 * Keeps one share between the day look (0) and the night look (1) and mixes the light settings
 * from it. The event handler only notes the phase; update moves the share towards it and apply
 * writes the result, so a phase change in mid-blend turns back from the current mix without a
 * jump.
 */
#include "game/look/LightingLook.h"

#include <algorithm>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "game/shared/Events.h"

namespace {

engine::Light* sunOf(engine::World& world) {
    for (engine::Light* light : world.findObjectsOfType<engine::Light>())
        if (light->type == engine::LightType::Directional) return light;
    return nullptr;
}

}  // namespace

LightingLook::LightingLook() {
    _subscriptions.on(Events::CAN_FIGHT, this, &LightingLook::onCanFight);
}

void LightingLook::onEnable() { _subscriptions.subscribe(*this); }

void LightingLook::onDisable() { _subscriptions.unsubscribe(); }

void LightingLook::onCanFight(engine::Object*, Vexlo::Event<bool>& e) { _isNight = e.data(); }

void LightingLook::start() { apply(); }

void LightingLook::update() {
    const float target = _isNight ? 1.0f : 0.0f;
    // Exact comparison works here because the clamps below land on precisely 0 or 1.
    if (_share == target) return;
    // A frame of 0.03 s in a blend of 1.5 s moves the share by 0.02; a blend time of zero switches
    // in one step.
    const float step = _blendSeconds > 0.0f ? engine::Time::deltaTime() / _blendSeconds : 1.0f;
    _share = _isNight ? std::min(1.0f, _share + step) : std::max(0.0f, _share - step);
    apply();
}

void LightingLook::apply() {
    const float t = _share;
    engine::RenderSettings::setAmbientLight(engine::Color::lerp(_day.ambient, _night.ambient, t));
    engine::RenderSettings::setRimLight(engine::Color::lerp(_day.rim, _night.rim, t));
    // Found once and kept: a blend applies every frame for a second and a half.
    if (!_sun) _sun = sunOf(engine::World::current());
    if (engine::Light* sun = _sun.get()) {
        sun->color = engine::Color::lerp(_day.sun, _night.sun, t);
        sun->intensity = _day.sunIntensity + (_night.sunIntensity - _day.sunIntensity) * t;
    }
    if (_glow) _glow->intensity = _day.glowIntensity + (_night.glowIntensity - _day.glowIntensity) * t;
}

ENGINE_REFLECT_DEFINE(LightingSet)
ENGINE_REFLECT_DEFINE(LightingLook)
