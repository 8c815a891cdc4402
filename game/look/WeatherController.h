#pragma once
// Switches the scene's post-processing volume between the day and the night look. Most settings
// jump at once; the colour filter blends over about two seconds.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "game/look/LookAssets.h"

class WeatherController : public engine::Component {
public:
    /// The day look with the colour filter put at the day colour at once (a level was reset).
    void resetDay();
    /// Switches to the day set (`isDay`) or the night set.
    void changeWeather(bool isDay);

    /// Seconds of blend time over which the filter reaches its target; it is held as long again.
    static constexpr float kBlendSeconds = 2.0f;

private:
    engine::Task changeColor(engine::Color wantedColor);
    [[nodiscard]] engine::VolumeProfile* profile() const;
    void applyColorAdjustments(engine::ColorAdjustments& target, const ColorAdjustmentSO& look);

    engine::Ref<ColorAdjustmentSO> _dayColor;
    engine::Ref<ColorAdjustmentSO> _nightColor;
    engine::Ref<ChannelMixerSO> _dayMixer;
    engine::Ref<ChannelMixerSO> _nightMixer;
    engine::Ref<VignetteSO> _dayVignette;
    engine::Ref<VignetteSO> _nightVignette;
    engine::Ref<engine::PostProcessVolume> _postProcessing;

    engine::Ref<ColorAdjustmentSO> _currentColor;
    engine::Ref<ChannelMixerSO> _currentMixer;
    engine::Ref<VignetteSO> _currentVignette;

public:
    ENGINE_REFLECT(WeatherController, "WeatherController", engine::Component, _dayColor, _nightColor, _dayMixer,
                   _nightMixer, _dayVignette, _nightVignette, _postProcessing)
};
