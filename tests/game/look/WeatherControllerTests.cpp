/*
 * Checks how a WeatherController carries day and night look assets over to the overrides of a
 * post-processing volume, and how its colour filter fades in across frames. The fixture links one
 * volume and six blank assets to one controller through its reflected fields; a test then sets
 * flags and values on the assets, calls changeWeather or resetDay, and reads the volume's profile.
 * Plain values are expected directly after the call, while the colour filter needs step() to move
 * on. The last test leaves the controller aside and checks the defaults and JSON field names of
 * the assets.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/reflect/Json.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "game/look/WeatherController.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Upcasting to Object lets one helper serve the volume and all three asset types, since setField
// takes a Value.
Value ref(Object* o) { return Value(Ref<Object>(o)); }

class WeatherControllerTest : public testing_support::EngineFixture {
protected:
    // A quarter has an exact binary form, so eight additions of kDt / 2 = 0.125 give exactly 1.
    // The blend test compares colours for equality at that point and would become fragile with a
    // step such as 0.1.
    static constexpr float kDt = 0.25f;

    void SetUp() override {
        EngineFixture::SetUp();
        volume = &makeObject("Volume").addComponent<PostProcessVolume>();
        volume->profile.hasColorAdjustments = volume->profile.hasChannelMixer = volume->profile.hasVignette = true;
        weather = &makeObject("Weather").addComponent<WeatherController>();
        setField(*weather, "_postProcessing", ref(volume));
        // The pairs hold the addresses of the unique_ptrs because the pointers themselves cannot
        // be copied into the list.
        for (auto [name, asset] : {std::pair{"_dayColor", &dayColor}, {"_nightColor", &nightColor}})
            setField(*weather, name, ref(asset->get()));
        setField(*weather, "_dayMixer", ref(dayMixer.get()));
        setField(*weather, "_nightMixer", ref(nightMixer.get()));
        setField(*weather, "_dayVignette", ref(dayVignette.get()));
        setField(*weather, "_nightVignette", ref(nightVignette.get()));
        // This grey differs from the black that the blend test puts in the filter, so the first
        // blended colour shows which of the two the fade started from.
        RenderSettings::setAmbientLight({0.2f, 0.2f, 0.2f, 1.0f});
        step(1, kDt);  // frame time is now kDt
    }

    // These three accessors dereference the profile's answer unchecked, so they need the matching
    // has-flag set and the volume still alive.
    ColorAdjustments& color() { return *volume->profile.colorAdjustments(); }
    ChannelMixer& mixer() { return *volume->profile.channelMixer(); }
    Vignette& vignette() { return *volume->profile.vignette(); }

    // The fixture owns the assets and hands the controller references only, so they must stay
    // alive for as long as it may read them.
    std::unique_ptr<ColorAdjustmentSO> dayColor = std::make_unique<ColorAdjustmentSO>();
    std::unique_ptr<ColorAdjustmentSO> nightColor = std::make_unique<ColorAdjustmentSO>();
    std::unique_ptr<ChannelMixerSO> dayMixer = std::make_unique<ChannelMixerSO>();
    std::unique_ptr<ChannelMixerSO> nightMixer = std::make_unique<ChannelMixerSO>();
    std::unique_ptr<VignetteSO> dayVignette = std::make_unique<VignetteSO>();
    std::unique_ptr<VignetteSO> nightVignette = std::make_unique<VignetteSO>();
    PostProcessVolume* volume = nullptr;
    WeatherController* weather = nullptr;
};

TEST_F(WeatherControllerTest, EachFlagTurnsItsOverrideOnWithTheValueOrOff) {
    nightColor->postExposureEnable = true;
    nightColor->postProcessingExposure = -1.5f;
    nightColor->contrastEnable = true;
    nightColor->contrast = 20;
    nightColor->saturationEnable = true;
    nightColor->saturation = -40;
    nightColor->hueShift = 90;  // flag clear: not applied
    // The letter before the underscore is the output channel and the colour after it the input:
    // r_Blue = 30 is expected in redOutBlueIn, g_Red in greenOutRedIn.
    nightMixer->r_blueEnabled = true;
    nightMixer->r_Blue = 30;
    nightMixer->b_blueEnabled = true;
    nightMixer->b_Blue = 150;
    nightMixer->g_Red = 70;  // flag clear
    nightVignette->intensityEnable = true;
    nightVignette->intensity = 0.45f;
    nightVignette->centerEnable = true;
    nightVignette->center = {0.5f, 0.4f};
    // Two separate booleans: roundedEnable decides whether the override is on, rounded is the
    // value it carries.
    nightVignette->roundedEnable = true;
    nightVignette->rounded = true;
    // Overrides left on from before must go off where the night's flags are clear.
    color().hueShift.override(10.0f);
    mixer().greenOutRedIn.override(5.0f);
    vignette().smoothness.override(0.9f);

    weather->changeWeather(false);
    EXPECT_TRUE(color().postExposure.overrideState);
    EXPECT_FLOAT_EQ(color().postExposure.value, -1.5f);
    EXPECT_FLOAT_EQ(color().contrast.value, 20.0f);
    EXPECT_FLOAT_EQ(color().saturation.value, -40.0f);
    EXPECT_FALSE(color().hueShift.overrideState);
    EXPECT_TRUE(mixer().redOutBlueIn.overrideState);
    EXPECT_FLOAT_EQ(mixer().redOutBlueIn.value, 30.0f);
    EXPECT_FLOAT_EQ(mixer().blueOutBlueIn.value, 150.0f);
    EXPECT_FALSE(mixer().greenOutRedIn.overrideState);
    EXPECT_FALSE(mixer().redOutRedIn.overrideState);
    EXPECT_FLOAT_EQ(vignette().intensity.value, 0.45f);
    EXPECT_EQ(vignette().center.value, Vector2(0.5f, 0.4f));
    EXPECT_TRUE(vignette().rounded.value);
    EXPECT_FALSE(vignette().smoothness.overrideState);
    EXPECT_FALSE(vignette().color.overrideState);

    // A night without colour filter turns its override off at once, without a blend.
    color().colorFilter.override(Color::red());
    weather->changeWeather(false);
    EXPECT_FALSE(color().colorFilter.overrideState);
    // Two frames give a wrongly started blend time to show itself: it would replace the red, which
    // has to stay because only the override state was cleared.
    step(2, kDt);
    EXPECT_EQ(color().colorFilter.value, Color::red());

    // All flags clear: every override off.
    weather->changeWeather(true);
    const PostProcessSettings s = PostProcessSettings::evaluate();
    EXPECT_TRUE(s.isIdentity());
    EXPECT_FALSE(color().postExposure.overrideState);
    EXPECT_FALSE(mixer().blueOutBlueIn.overrideState);
    EXPECT_FALSE(vignette().rounded.overrideState);
}

TEST_F(WeatherControllerTest, TheColourFilterBlendsFromTheAmbientColourOverTwoSeconds) {
    const Color target{1.0f, 0.6f, 0.2f, 1.0f};
    dayColor->colorFilterEnabled = true;
    dayColor->color = target;
    color().colorFilter.value = Color::black();
    weather->resetDay();
    // The first step ran at once, from the ambient colour (not the filter's own value).
    EXPECT_TRUE(color().colorFilter.overrideState);
    EXPECT_EQ(color().colorFilter.value, RenderSettings::ambientLight());
    // Red goes from 0.2 to 1.0, a gap of 0.8 at the start, so a first bound of 1.0 is loose enough
    // for frame 1.
    float lastGap = 1.0f;
    for (int frame = 1; frame <= 7; ++frame) {  // time grows by kDt / 2 per frame
        step(1, kDt);
        const Color now = color().colorFilter.value;
        const float gap = target.r - now.r;
        // A strictly smaller gap rules out a stalled frame, and the check for zero below rules out
        // overshooting. The exact curve between the ends is left open.
        EXPECT_LT(gap, lastGap) << "frame " << frame;
        EXPECT_GE(gap, 0.0f);
        lastGap = gap;
    }
    step(1, kDt);  // time reached 1: exactly the target
    EXPECT_EQ(color().colorFilter.value, target);
    // Held there while the task runs out (time up to 2), and nothing writes after that.
    step(8, kDt);
    EXPECT_EQ(color().colorFilter.value, target);
    // Green is a marker: a task still running would overwrite it during the next four frames.
    color().colorFilter.value = Color::green();
    step(4, kDt);
    EXPECT_EQ(color().colorFilter.value, Color::green());
}

TEST_F(WeatherControllerTest, MissingEffectsAndAVolumeThatGoesAwayAreSkipped) {
    volume->profile.hasVignette = false;
    dayColor->contrastEnable = true;
    dayColor->contrast = 15;
    dayColor->colorFilterEnabled = true;
    dayColor->color = Color::blue();
    dayMixer->g_greenEnabled = true;
    dayMixer->g_Green = 80;
    // The asset asks for a vignette that the profile lacks, so the controller has to skip it and
    // still apply contrast and mixer.
    dayVignette->intensityEnable = true;
    dayVignette->intensity = 1.0f;
    weather->changeWeather(true);
    EXPECT_FLOAT_EQ(color().contrast.value, 15.0f);
    EXPECT_FLOAT_EQ(mixer().greenOutGreenIn.value, 80.0f);
    // Read straight from the settings field, because vignette() would dereference an effect that
    // is switched off here.
    EXPECT_FALSE(volume->profile.vignetteSettings.intensity.overrideState);

    // The blend must not touch a volume that has been destroyed.
    Object::destroyImmediate(&volume->sceneObject());
    // The colour filter's blend is still under way when the volume goes, and these frames let it
    // resume without one. The controller sits on its own object and survives.
    step(10, kDt);
    weather->changeWeather(false);
    weather->resetDay();
    EXPECT_EQ(log().count(LogLevel::Error), 0u);  // no task ended on a failure
}

TEST_F(WeatherControllerTest, ANewVignetteAssetIsCentredAndOtherwiseEmpty) {
    const VignetteSO fresh;
    EXPECT_EQ(fresh.center, Vector2(0.5f, 0.5f));
    EXPECT_EQ(fresh.intensity, 0.0f);
    EXPECT_EQ(fresh.smoothness, 0.0f);
    EXPECT_FALSE(fresh.rounded || fresh.intensityEnable || fresh.colorEnable || fresh.centerEnable ||
                 fresh.smoothnessEnable || fresh.roundedEnable);
    EXPECT_EQ(fresh.color, Color(0, 0, 0, 0));
    // Documents name the fields exactly as authored.
    VignetteSO read;
    // Only x is given for the centre, so y has to keep its default of 0.5: reading overwrites the
    // named parts and leaves the rest.
    overwriteFromJsonText(read, R"({"centerEnable": true, "center": {"x": 0.25}, "intensity": 0.5})");
    EXPECT_TRUE(read.centerEnable);
    EXPECT_EQ(read.center, Vector2(0.25f, 0.5f));
    ChannelMixerSO mixerAsset;
    // The flag endings differ, r_greenEnabled against b_redEnable, and both are real field names.
    // Evening them out would break documents that use the present spelling.
    overwriteFromJsonText(mixerAsset, R"({"r_greenEnabled": true, "r_Green": -50, "b_redEnable": true})");
    EXPECT_TRUE(mixerAsset.r_greenEnabled && mixerAsset.b_redEnable);
    EXPECT_EQ(mixerAsset.r_Green, -50);
}

}  // namespace
