#pragma once
// The post-processing volume model: a profile of colour adjustments, a channel mixer and a
// vignette, each setting with an override flag, and the blend of every enabled volume into the
// settings the renderer draws with. Data only; the renderer turns the result into pixels.
//
// A setting whose override is off leaves the value below it (the defaults, or a volume of lower
// priority) in place. Scene documents author a volume inline:
//
//     {"type": "engine.PostProcessVolume", "fields": {"priority": 0, "profile": {
//        "hasVignette": true, "vignetteSettings": {"intensity": {"overrideState": true, "value": 0.3}}}}}

#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

namespace volume_detail {
// Full names of the parameter records, one per value type.
template <class T>
constexpr const char* parameterName();
template <>
constexpr const char* parameterName<float>() { return "engine.FloatParameter"; }
template <>
constexpr const char* parameterName<bool>() { return "engine.BoolParameter"; }
template <>
constexpr const char* parameterName<Color>() { return "engine.ColorParameter"; }
template <>
constexpr const char* parameterName<Vector2>() { return "engine.Vector2Parameter"; }
}  // namespace volume_detail

/// One setting of a volume: its value counts only while `overrideState` is on.
template <class T>
struct VolumeParameter {
    bool overrideState = false;
    T value{};

    VolumeParameter() = default;
    explicit VolumeParameter(T initial) : value(initial) {}

    /// Turns the override on with `newValue`.
    void override(const T& newValue) {
        overrideState = true;
        value = newValue;
    }

    ENGINE_REFLECT_STRUCT(VolumeParameter, volume_detail::parameterName<T>(), overrideState, value)
};

using FloatParameter = VolumeParameter<float>;
using BoolParameter = VolumeParameter<bool>;
using ColorParameter = VolumeParameter<Color>;
using Vector2Parameter = VolumeParameter<Vector2>;

/// Exposure, contrast and colour grading of the whole picture.
struct ColorAdjustments {
    /// Exposure change in EV stops; 0 leaves the picture as it is.
    FloatParameter postExposure{0.0f};
    /// -100 (flat) to 100 (harsh); 0 by default.
    FloatParameter contrast{0.0f};
    /// Multiplies every pixel; white by default.
    ColorParameter colorFilter{Color::white()};
    /// Degrees, -180 to 180; 0 by default.
    FloatParameter hueShift{0.0f};
    /// -100 (grey) to 100; 0 by default.
    FloatParameter saturation{0.0f};

    ENGINE_REFLECT_STRUCT(ColorAdjustments, "engine.ColorAdjustments", postExposure, contrast, colorFilter, hueShift,
                          saturation)
};

/// Each output channel as a weighted sum of the input channels, in percent (-200 to 200). The
/// first word names the output channel, the second the input; the default is the identity.
struct ChannelMixer {
    FloatParameter redOutRedIn{100.0f};
    FloatParameter redOutGreenIn{0.0f};
    FloatParameter redOutBlueIn{0.0f};
    FloatParameter greenOutRedIn{0.0f};
    FloatParameter greenOutGreenIn{100.0f};
    FloatParameter greenOutBlueIn{0.0f};
    FloatParameter blueOutRedIn{0.0f};
    FloatParameter blueOutGreenIn{0.0f};
    FloatParameter blueOutBlueIn{100.0f};

    ENGINE_REFLECT_STRUCT(ChannelMixer, "engine.ChannelMixer", redOutRedIn, redOutGreenIn, redOutBlueIn, greenOutRedIn,
                          greenOutGreenIn, greenOutBlueIn, blueOutRedIn, blueOutGreenIn, blueOutBlueIn)
};

/// Darkening towards the screen's edges.
struct Vignette {
    /// Black by default.
    ColorParameter color{Color::black()};
    /// Screen fractions; the middle of the screen by default.
    Vector2Parameter center{Vector2(0.5f, 0.5f)};
    /// 0 (none) to 1; 0 by default.
    FloatParameter intensity{0.0f};
    /// Softness of the edge, 0.01 to 1; 0.2 by default.
    FloatParameter smoothness{0.2f};
    /// A circle whatever the screen's shape (true), or an ellipse that follows it.
    BoolParameter rounded{false};

    ENGINE_REFLECT_STRUCT(Vignette, "engine.Vignette", color, center, intensity, smoothness, rounded)
};

/// The effects of one volume. Each effect may be missing; the accessors then answer null.
struct VolumeProfile {
    bool hasColorAdjustments = false;
    ColorAdjustments colorAdjustmentSettings;
    bool hasChannelMixer = false;
    ChannelMixer channelMixerSettings;
    bool hasVignette = false;
    Vignette vignetteSettings;

    /// Null when the profile has no colour adjustments.
    [[nodiscard]] ColorAdjustments* colorAdjustments() { return hasColorAdjustments ? &colorAdjustmentSettings : nullptr; }
    [[nodiscard]] const ColorAdjustments* colorAdjustments() const {
        return hasColorAdjustments ? &colorAdjustmentSettings : nullptr;
    }
    /// Null when the profile has no channel mixer.
    [[nodiscard]] ChannelMixer* channelMixer() { return hasChannelMixer ? &channelMixerSettings : nullptr; }
    [[nodiscard]] const ChannelMixer* channelMixer() const { return hasChannelMixer ? &channelMixerSettings : nullptr; }
    /// Null when the profile has no vignette.
    [[nodiscard]] Vignette* vignette() { return hasVignette ? &vignetteSettings : nullptr; }
    [[nodiscard]] const Vignette* vignette() const { return hasVignette ? &vignetteSettings : nullptr; }

    ENGINE_REFLECT_STRUCT(VolumeProfile, "engine.VolumeProfile", hasColorAdjustments, colorAdjustmentSettings,
                          hasChannelMixer, channelMixerSettings, hasVignette, vignetteSettings)
};

/// A global post-processing volume of the scene. Volumes apply in rising `priority` (creation
/// order among equals), each overridden setting moving the value below it towards its own by
/// `weight`.
class PostProcessVolume : public Component {
public:
    /// 0 (no effect) to 1 (full effect).
    float weight = 1.0f;
    /// Higher priorities apply later, over lower ones.
    float priority = 0.0f;
    VolumeProfile profile;

    ENGINE_REFLECT(PostProcessVolume, "engine.PostProcessVolume", engine::Component, weight, priority, profile)
};

/// The settings the renderer draws a frame with: every value resolved, no override flags.
struct PostProcessSettings {
    float postExposure = 0.0f;
    float contrast = 0.0f;
    Color colorFilter = Color::white();
    float hueShift = 0.0f;
    float saturation = 0.0f;
    /// Rows are output channels (red, green, blue), columns input channels; fractions (1 = 100%).
    float channelMixer[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Color vignetteColor = Color::black();
    Vector2 vignetteCenter{0.5f, 0.5f};
    float vignetteIntensity = 0.0f;
    float vignetteSmoothness = 0.2f;
    bool vignetteRounded = false;

    /// True when the settings leave every pixel as it is (the renderer may skip the pass).
    [[nodiscard]] bool isIdentity() const;

    /// Blends the enabled volumes of the current world's active objects over the defaults.
    static PostProcessSettings evaluate();
    /// Blends `volumes` (any order; disabled ones are skipped) over the defaults. Values are
    /// clamped to the ranges given on the parameters above.
    static PostProcessSettings evaluate(const std::vector<const PostProcessVolume*>& volumes);
};

}  // namespace engine
