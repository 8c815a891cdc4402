#pragma once
// The authored looks of day and night: one asset per post-processing effect. Each value comes
// with an enable flag; a clear flag hands that setting back to the renderer's default.

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "persistence/BaseScriptableObject.h"

class ColorAdjustmentSO : public Vexlo::BaseScriptableObject {
public:
    bool postExposureEnable = false;
    bool contrastEnable = false;
    bool colorFilterEnabled = false;
    bool hueShiftEnable = false;
    bool saturationEnable = false;
    float postProcessingExposure = 0.0f;
    engine::Color color{0, 0, 0, 0};
    int32_t contrast = 0;
    int32_t hueShift = 0;
    int32_t saturation = 0;

    ENGINE_REFLECT(ColorAdjustmentSO, "ColorAdjustmentSO", Vexlo::BaseScriptableObject, postExposureEnable,
                   contrastEnable, colorFilterEnabled, hueShiftEnable, saturationEnable, postProcessingExposure, color,
                   contrast, hueShift, saturation)
};

/// Nine mixer weights in percent; the prefix names the output channel, the suffix the input.
class ChannelMixerSO : public Vexlo::BaseScriptableObject {
public:
    bool r_redEnable = false;
    bool r_greenEnabled = false;
    bool r_blueEnabled = false;
    bool g_redEnable = false;
    bool g_greenEnabled = false;
    bool g_blueEnabled = false;
    bool b_redEnable = false;
    bool b_greenEnabled = false;
    bool b_blueEnabled = false;
    int32_t r_Red = 0;
    int32_t r_Green = 0;
    int32_t r_Blue = 0;
    int32_t g_Red = 0;
    int32_t g_Green = 0;
    int32_t g_Blue = 0;
    int32_t b_Red = 0;
    int32_t b_Green = 0;
    int32_t b_Blue = 0;

    ENGINE_REFLECT(ChannelMixerSO, "ChannelMixerSO", Vexlo::BaseScriptableObject, r_redEnable, r_greenEnabled,
                   r_blueEnabled, g_redEnable, g_greenEnabled, g_blueEnabled, b_redEnable, b_greenEnabled,
                   b_blueEnabled, r_Red, r_Green, r_Blue, g_Red, g_Green, g_Blue, b_Red, b_Green, b_Blue)
};

class VignetteSO : public Vexlo::BaseScriptableObject {
public:
    bool intensityEnable = false;
    bool colorEnable = false;
    bool centerEnable = false;
    bool smoothnessEnable = false;
    bool roundedEnable = false;
    engine::Color color{0, 0, 0, 0};
    /// Screen fractions; the middle of the screen for a new asset.
    engine::Vector2 center{0.5f, 0.5f};
    float intensity = 0.0f;
    float smoothness = 0.0f;
    bool rounded = false;

    ENGINE_REFLECT(VignetteSO, "VignetteSO", Vexlo::BaseScriptableObject, intensityEnable, colorEnable, centerEnable,
                   smoothnessEnable, roundedEnable, color, center, intensity, smoothness, rounded)
};
