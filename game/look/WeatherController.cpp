#include "game/look/WeatherController.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/Light.h"
#include "engine/runtime/Time.h"

namespace {

// A set flag overrides the setting with the asset's value; a clear one hands it back.
template <class T, class V>
void applySetting(engine::VolumeParameter<T>& setting, bool enabled, const V& value) {
    if (enabled)
        setting.override(static_cast<T>(value));
    else
        setting.overrideState = false;
}

void applyChannelMixer(engine::ChannelMixer& m, const ChannelMixerSO& look) {
    applySetting(m.redOutRedIn, look.r_redEnable, look.r_Red);
    applySetting(m.redOutGreenIn, look.r_greenEnabled, look.r_Green);
    applySetting(m.redOutBlueIn, look.r_blueEnabled, look.r_Blue);
    applySetting(m.greenOutRedIn, look.g_redEnable, look.g_Red);
    applySetting(m.greenOutGreenIn, look.g_greenEnabled, look.g_Green);
    applySetting(m.greenOutBlueIn, look.g_blueEnabled, look.g_Blue);
    applySetting(m.blueOutRedIn, look.b_redEnable, look.b_Red);
    applySetting(m.blueOutGreenIn, look.b_greenEnabled, look.b_Green);
    applySetting(m.blueOutBlueIn, look.b_blueEnabled, look.b_Blue);
}

void applyVignette(engine::Vignette& v, const VignetteSO& look) {
    applySetting(v.color, look.colorEnable, look.color);
    applySetting(v.center, look.centerEnable, look.center);
    applySetting(v.intensity, look.intensityEnable, look.intensity);
    applySetting(v.smoothness, look.smoothnessEnable, look.smoothness);
    applySetting(v.rounded, look.roundedEnable, look.rounded);
}

}  // namespace

engine::VolumeProfile* WeatherController::profile() const {
    return _postProcessing ? &_postProcessing->profile : nullptr;
}

void WeatherController::resetDay() {
    engine::VolumeProfile* p = profile();
    if (p && p->colorAdjustments() && _dayColor) p->colorAdjustments()->colorFilter.value = _dayColor->color;
    changeWeather(true);
}

void WeatherController::changeWeather(bool isDay) {
    _currentColor = isDay ? _dayColor : _nightColor;
    _currentMixer = isDay ? _dayMixer : _nightMixer;
    _currentVignette = isDay ? _dayVignette : _nightVignette;
    engine::VolumeProfile* p = profile();
    if (!p) return;
    // A phase whose asset is not assigned leaves that effect as it is.
    if (engine::ColorAdjustments* c = p->colorAdjustments(); c && _currentColor) applyColorAdjustments(*c, *_currentColor);
    if (engine::ChannelMixer* m = p->channelMixer(); m && _currentMixer) applyChannelMixer(*m, *_currentMixer);
    if (engine::Vignette* v = p->vignette(); v && _currentVignette) applyVignette(*v, *_currentVignette);
}

void WeatherController::applyColorAdjustments(engine::ColorAdjustments& c, const ColorAdjustmentSO& look) {
    applySetting(c.postExposure, look.postExposureEnable, look.postProcessingExposure);
    applySetting(c.contrast, look.contrastEnable, look.contrast);
    if (look.colorFilterEnabled) {
        c.colorFilter.overrideState = true;
        engine::startTask(*this, changeColor(look.color));
    } else {
        c.colorFilter.overrideState = false;
    }
    applySetting(c.hueShift, look.hueShiftEnable, look.hueShift);
    applySetting(c.saturation, look.saturationEnable, look.saturation);
}

engine::Task WeatherController::changeColor(engine::Color wantedColor) {
    // Each step starts from the last one's colour, so the filter moves fast at first and lands
    // on the target once `time` reaches 1; it is then held until `time` passes 2.
    engine::Color tempColor = engine::RenderSettings::ambientLight();
    float time = 0.0f;
    while (time <= kBlendSeconds) {
        // The volume or its colour adjustments may go away while the blend runs.
        engine::VolumeProfile* p = profile();
        if (!p || !p->colorAdjustments()) co_return;
        tempColor = engine::Color::lerp(tempColor, wantedColor, time);
        p->colorAdjustments()->colorFilter.value = tempColor;
        time += engine::Time::deltaTime() * 0.5f;
        co_await engine::endOfFrame();
    }
}

ENGINE_REFLECT_DEFINE(WeatherController)
