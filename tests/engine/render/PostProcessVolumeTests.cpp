/*
 * Checks how volumes placed in the scene resolve into one set of frame settings. A volume carries
 * a profile of effects, each with a presence flag and settings that count only when overridden.
 * PostProcessSettings::evaluate() starts from defaults, blends the enabled volumes in rising
 * priority by weight, and limits the result to fixed ranges. Nothing has to be stepped: the tests
 * change fields and call evaluate() again to see the effect. The last test moves the same data
 * through JSON.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Json.h"
#include "engine/render/PostProcessVolume.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class PostProcessVolumeTest : public testing_support::EngineFixture {
protected:
    // The defaults give full weight at priority zero, so a lone volume's overrides arrive
    // undiluted. The profile starts without effects, and a test must set the matching flag before
    // it uses an effect's pointer.
    PostProcessVolume& makeVolume(float priority = 0.0f, float weight = 1.0f) {
        auto& v = makeObject("Volume").addComponent<PostProcessVolume>();
        v.priority = priority;
        v.weight = weight;
        return v;
    }
};

TEST_F(PostProcessVolumeTest, MissingEffectsAnswerNullAndLeaveThePictureAlone) {
    PostProcessVolume& v = makeVolume();
    EXPECT_EQ(v.profile.colorAdjustments(), nullptr);
    EXPECT_EQ(v.profile.channelMixer(), nullptr);
    EXPECT_EQ(v.profile.vignette(), nullptr);
    // Overrides set on an effect the profile does not have must not leak into the frame.
    v.profile.vignetteSettings.intensity.override(0.8f);
    v.profile.colorAdjustmentSettings.contrast.override(40.0f);
    const PostProcessSettings s = PostProcessSettings::evaluate();
    EXPECT_TRUE(s.isIdentity());
    EXPECT_EQ(s.vignetteIntensity, 0.0f);
    EXPECT_EQ(s.contrast, 0.0f);

    // Turning on the flag alone is enough: the 0.8 stored earlier was kept and now reaches the
    // frame.
    v.profile.hasVignette = true;
    ASSERT_NE(v.profile.vignette(), nullptr);
    EXPECT_FLOAT_EQ(PostProcessSettings::evaluate().vignetteIntensity, 0.8f);
    EXPECT_FALSE(PostProcessSettings::evaluate().isIdentity());
}

TEST_F(PostProcessVolumeTest, OnlyOverriddenSettingsReachTheFrame) {
    PostProcessVolume& v = makeVolume();
    // The flags come first because the accessors dereferenced below return null for an absent
    // effect.
    v.profile.hasColorAdjustments = v.profile.hasChannelMixer = v.profile.hasVignette = true;
    ColorAdjustments& c = *v.profile.colorAdjustments();
    c.postExposure.value = 2.0f;  // value without its override: ignored
    c.saturation.override(-30.0f);
    c.colorFilter.override({0.2f, 0.4f, 0.6f, 1.0f});
    ChannelMixer& m = *v.profile.channelMixer();
    // The matrix is indexed by output and then input, so red from green lands in [0][1] as 50 /
    // 100 = 0.5, and blue from blue in [2][2] as -1.
    m.redOutGreenIn.override(50.0f);
    m.blueOutBlueIn.override(-100.0f);
    Vignette& g = *v.profile.vignette();
    g.center.override({0.25f, 0.75f});
    g.rounded.override(true);

    const PostProcessSettings s = PostProcessSettings::evaluate();
    EXPECT_EQ(s.postExposure, 0.0f);
    EXPECT_FLOAT_EQ(s.saturation, -30.0f);
    EXPECT_EQ(s.colorFilter, Color(0.2f, 0.4f, 0.6f, 1.0f));
    // Percentages become fractions; untouched weights keep the identity.
    EXPECT_FLOAT_EQ(s.channelMixer[0][1], 0.5f);
    EXPECT_FLOAT_EQ(s.channelMixer[2][2], -1.0f);
    EXPECT_FLOAT_EQ(s.channelMixer[0][0], 1.0f);
    EXPECT_FLOAT_EQ(s.channelMixer[1][1], 1.0f);
    EXPECT_FLOAT_EQ(s.channelMixer[1][0], 0.0f);
    EXPECT_EQ(s.vignetteCenter, Vector2(0.25f, 0.75f));
    EXPECT_TRUE(s.vignetteRounded);
    // Smoothness was never overridden, so the vignette keeps its default of 0.2 although other
    // fields of the same effect were set.
    EXPECT_FLOAT_EQ(s.vignetteSmoothness, 0.2f);

    // Only the flag changes; the stored -30 stays in the field and must no longer count.
    c.saturation.overrideState = false;  // turning the override off restores the default
    EXPECT_EQ(PostProcessSettings::evaluate().saturation, 0.0f);
}

TEST_F(PostProcessVolumeTest, VolumesBlendInPriorityOrderByWeight) {
    // Creation order is deliberately the reverse of priority order. Applied correctly, contrast
    // goes from 0 to 50 and then half-way to 10, which is 30. In creation order it would go to 5
    // and then to 50.
    PostProcessVolume& top = makeVolume(5.0f, 0.5f);   // created first, applies last
    PostProcessVolume& base = makeVolume(1.0f, 1.0f);
    PostProcessVolume& off = makeVolume(9.0f, 1.0f);
    for (PostProcessVolume* v : {&top, &base, &off}) v->profile.hasColorAdjustments = true;
    base.profile.colorAdjustments()->contrast.override(50.0f);
    top.profile.colorAdjustments()->contrast.override(10.0f);
    top.profile.colorAdjustments()->colorFilter.override(Color::black());
    off.profile.colorAdjustments()->contrast.override(-100.0f);
    // This volume has the highest priority and full weight, so if it were still counted its -100
    // would replace everything beneath it.
    off.setEnabled(false);

    PostProcessSettings s = PostProcessSettings::evaluate();
    EXPECT_FLOAT_EQ(s.contrast, 30.0f);                              // 50 moved half-way to 10
    EXPECT_EQ(s.colorFilter, Color(0.5f, 0.5f, 0.5f, 1.0f));         // white half-way to black

    off.setEnabled(true);
    EXPECT_FLOAT_EQ(PostProcessSettings::evaluate().contrast, -100.0f);
    // Deactivating the object must remove the volume just as disabling the component did, so the
    // result returns to 30.
    off.sceneObject().setActive(false);
    EXPECT_FLOAT_EQ(PostProcessSettings::evaluate().contrast, 30.0f);

    top.weight = 0.0f;  // a weightless volume changes nothing, switches included
    top.profile.hasVignette = true;
    // A switch cannot be blended part-way like a number, so a zero weight has to keep it from
    // being applied at all.
    top.profile.vignette()->rounded.override(true);
    s = PostProcessSettings::evaluate();
    EXPECT_FLOAT_EQ(s.contrast, 50.0f);
    EXPECT_FALSE(s.vignetteRounded);

    // Equal priorities apply in creation order: the later volume wins.
    PostProcessVolume& later = makeVolume(1.0f, 1.0f);
    later.profile.hasColorAdjustments = true;
    later.profile.colorAdjustments()->contrast.override(-20.0f);
    EXPECT_FLOAT_EQ(PostProcessSettings::evaluate().contrast, -20.0f);
    later.priority = 0.5f;
    EXPECT_FLOAT_EQ(PostProcessSettings::evaluate().contrast, 50.0f);
}

TEST_F(PostProcessVolumeTest, ResolvedValuesStayInTheRenderersRanges) {
    // A row pairs a function that writes one out-of-range value with one that reads the resolved
    // field. The lambdas capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*author)(VolumeProfile&);
        float (*read)(const PostProcessSettings&);
        float expected;
    } cases[] = {
        {"contrast", [](VolumeProfile& p) { p.colorAdjustments()->contrast.override(250); },
         [](const PostProcessSettings& s) { return s.contrast; }, 100.0f},
        {"hue shift", [](VolumeProfile& p) { p.colorAdjustments()->hueShift.override(-400); },
         [](const PostProcessSettings& s) { return s.hueShift; }, -180.0f},
        {"mixer", [](VolumeProfile& p) { p.channelMixer()->greenOutBlueIn.override(300); },
         [](const PostProcessSettings& s) { return s.channelMixer[1][2]; }, 2.0f},
        {"intensity", [](VolumeProfile& p) { p.vignette()->intensity.override(1.5f); },
         [](const PostProcessSettings& s) { return s.vignetteIntensity; }, 1.0f},
        {"smoothness", [](VolumeProfile& p) { p.vignette()->smoothness.override(0.0f); },
         [](const PostProcessSettings& s) { return s.vignetteSmoothness; }, 0.01f},
        {"exposure is open-ended", [](VolumeProfile& p) { p.colorAdjustments()->postExposure.override(7.5f); },
         [](const PostProcessSettings& s) { return s.postExposure; }, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostProcessVolume& placed = makeObject("V").addComponent<PostProcessVolume>();
        placed.profile.hasColorAdjustments = placed.profile.hasChannelMixer = placed.profile.hasVignette = true;
        c.author(placed.profile);
        // Passing the list explicitly resolves just this volume, so a row's result does not depend
        // on what else is in the scene.
        EXPECT_FLOAT_EQ(c.read(PostProcessSettings::evaluate({&placed})), c.expected);
        // The object goes at once so that rows do not pile up volumes; the reference must not be
        // used after this.
        Object::destroyImmediate(&placed.sceneObject());
    }
}

TEST_F(PostProcessVolumeTest, ProfilesReadAndWriteAsDocuments) {
    PostProcessVolume& v = makeVolume();
    overwriteFromJsonText(v, R"({"priority": 2, "profile": {
        "hasVignette": true,
        "vignette": {"color": {"overrideState": true, "value": {"r": 1, "g": 0, "b": 0, "a": 1}},
                     "center": {"overrideState": true, "value": {"x": 0.3}}},
        "hasChannelMixer": true,
        "channelMixerSettings": {"redOutRedIn": {"overrideState": true, "value": 80}}}})");
    EXPECT_EQ(v.priority, 2.0f);
    EXPECT_TRUE(v.profile.hasChannelMixer);
    EXPECT_FALSE(v.profile.hasColorAdjustments);
    // The document holds the percentage, 80, and the conversion to 0.8 happens when the settings
    // are resolved.
    EXPECT_FLOAT_EQ(PostProcessSettings::evaluate().channelMixer[0][0], 0.8f);
    // Members name the fields exactly; "vignette" is not one, so the record keeps its defaults.
    EXPECT_FALSE(v.profile.vignetteSettings.color.overrideState);

    // A second document changes only the members it names. The mixer value of 80 from the first
    // one survives and shows up again in the copy below.
    overwriteFromJsonText(v, R"({"profile": {"vignetteSettings": {
        "center": {"overrideState": true, "value": {"x": 0.3}}}}})");
    EXPECT_TRUE(v.profile.vignetteSettings.center.overrideState);
    EXPECT_EQ(v.profile.vignetteSettings.center.value, Vector2(0.3f, 0.5f));  // absent y kept

    PostProcessVolume& copy = makeVolume();
    overwriteFromJsonText(copy, toJsonText(v));
    // Equal text alone would not reveal a field that is missing from both, so two values are also
    // read from the copy itself.
    EXPECT_EQ(toJsonText(copy), toJsonText(v));
    EXPECT_EQ(copy.profile.vignetteSettings.center.value, Vector2(0.3f, 0.5f));
    EXPECT_FLOAT_EQ(copy.profile.channelMixerSettings.redOutRedIn.value, 80.0f);
}
