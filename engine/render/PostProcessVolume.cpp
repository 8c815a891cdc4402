/*
 * Blends volume profiles into the one set of values a frame is drawn with. Evaluation gathers the
 * volumes, drops the inactive ones, sorts the rest by rising priority and applies each over the
 * result so far, starting from the defaults. The ranges are enforced once, after the last volume.
 * The working lists are per thread and keep their capacity between calls.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// A full-weight volume sets its values exactly; a lighter one moves the value below towards them.
template <class T, class Lerp>
void blend(T& target, const VolumeParameter<T>& p, float weight, Lerp lerp) {
    if (!p.overrideState) return;
    // For example, a value of 40 at weight 0.25 over 0 gives 10.
    target = weight >= 1.0f ? p.value : lerp(target, p.value, weight);
}

void blend(float& target, const FloatParameter& p, float weight) {
    // Four arguments select the template above, so this three-argument overload does not call
    // itself.
    blend(target, p, weight, [](float a, float b, float t) { return math::lerp(a, b, t); });
}

void blend(Color& target, const ColorParameter& p, float weight) {
    blend(target, p, weight, [](const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); });
}

void blend(Vector2& target, const Vector2Parameter& p, float weight) {
    blend(target, p, weight, [](const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; });
}

// A switch cannot be half on: any weight above zero takes the volume's value.
void blend(bool& target, const BoolParameter& p, float weight) {
    if (p.overrideState && weight > 0.0f) target = p.value;
}

// The mixer's weights are percentages in the profile and fractions in the settings.
void blendPercent(float& target, const FloatParameter& p, float weight) {
    // Starting from 1.0, a mixer value of 50 at weight 0.5 becomes the fraction 0.5 and blends to
    // 0.75.
    if (p.overrideState) target = weight >= 1.0f ? p.value / 100.0f : math::lerp(target, p.value / 100.0f, weight);
}

// An effect missing from the profile gives a null pointer here and leaves its settings as the
// earlier volumes left them.
void apply(PostProcessSettings& s, const VolumeProfile& profile, float weight) {
    if (const ColorAdjustments* c = profile.colorAdjustments()) {
        blend(s.postExposure, c->postExposure, weight);
        blend(s.contrast, c->contrast, weight);
        blend(s.colorFilter, c->colorFilter, weight);
        blend(s.hueShift, c->hueShift, weight);
        blend(s.saturation, c->saturation, weight);
    }
    if (const ChannelMixer* m = profile.channelMixer()) {
        // The table follows the layout of the settings matrix, output by row and input by column,
        // so one pair of indices serves both; swapping two entries would cross channels.
        const FloatParameter* rows[3][3] = {
            {&m->redOutRedIn, &m->redOutGreenIn, &m->redOutBlueIn},
            {&m->greenOutRedIn, &m->greenOutGreenIn, &m->greenOutBlueIn},
            {&m->blueOutRedIn, &m->blueOutGreenIn, &m->blueOutBlueIn},
        };
        for (int out = 0; out < 3; ++out)
            for (int in = 0; in < 3; ++in) blendPercent(s.channelMixer[out][in], *rows[out][in], weight);
    }
    if (const Vignette* v = profile.vignette()) {
        blend(s.vignetteColor, v->color, weight);
        blend(s.vignetteCenter, v->center, weight);
        blend(s.vignetteIntensity, v->intensity, weight);
        blend(s.vignetteSmoothness, v->smoothness, weight);
        blend(s.vignetteRounded, v->rounded, weight);
    }
}

// Exposure, colour filter and vignette centre have no limits here and pass through as blended.
void clampToRanges(PostProcessSettings& s) {
    s.contrast = std::clamp(s.contrast, -100.0f, 100.0f);
    s.hueShift = std::clamp(s.hueShift, -180.0f, 180.0f);
    s.saturation = std::clamp(s.saturation, -100.0f, 100.0f);
    for (auto& row : s.channelMixer)
        for (float& w : row) w = std::clamp(w, -2.0f, 2.0f);
    s.vignetteIntensity = std::clamp(s.vignetteIntensity, 0.0f, 1.0f);
    s.vignetteSmoothness = std::clamp(s.vignetteSmoothness, 0.01f, 1.0f);
}

}  // namespace

// The comparisons are exact, so a value blended to just beside its default still counts as a
// change. The vignette's colour, centre, smoothness and shape are ignored, since at zero intensity
// there is no vignette for them to affect.
bool PostProcessSettings::isIdentity() const {
    const PostProcessSettings defaults;
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in)
            if (channelMixer[out][in] != defaults.channelMixer[out][in]) return false;
    return postExposure == 0.0f && contrast == 0.0f && colorFilter == Color::white() && hueShift == 0.0f &&
           saturation == 0.0f && vignetteIntensity == 0.0f;
}

PostProcessSettings PostProcessSettings::evaluate() {
    // The renderer asks every frame: reuse one list rather than allocate each time.
    static thread_local std::vector<PostProcessVolume*> found;
    // A vector of plain pointers does not convert to a vector of const pointers, hence the second
    // list.
    static thread_local std::vector<const PostProcessVolume*> volumes;
    // Clearing before the world check means that without a current world no volumes from an
    // earlier call remain, and the result is the defaults.
    found.clear();
    if (World* world = World::currentOrNull()) world->findObjectsOfType(found, true);
    volumes.assign(found.begin(), found.end());
    return evaluate(volumes);
}

PostProcessSettings PostProcessSettings::evaluate(const std::vector<const PostProcessVolume*>& volumes) {
    // Separate from the lists of the other overload, whose list may be the very argument being
    // read here.
    static thread_local std::vector<const PostProcessVolume*> ordered;
    ordered.clear();
    for (const PostProcessVolume* v : volumes)
        if (v && v->isActiveAndEnabled()) ordered.push_back(v);
    // Insertion sort: stable (creation order among equal priorities), allocation-free, and a
    // scene has only a handful of volumes.
    for (size_t i = 1; i < ordered.size(); ++i)
        for (size_t j = i; j > 0 && ordered[j]->priority < ordered[j - 1]->priority; --j)
            std::swap(ordered[j], ordered[j - 1]);
    PostProcessSettings settings;
    // Clamping the weight keeps a blend from overshooting. Order matters: contrast 20 at full
    // weight, then 60 at weight 0.5 from a higher priority, gives 40.
    for (const PostProcessVolume* v : ordered) apply(settings, v->profile, std::clamp(v->weight, 0.0f, 1.0f));
    clampToRanges(settings);
    return settings;
}

}  // namespace engine

// One registration for each value type that the parameter aliases use; a new type also needs its
// own parameterName specialisation in the header.
ENGINE_REFLECT_DEFINE_TEMPLATE(engine::VolumeParameter<float>)
ENGINE_REFLECT_DEFINE_TEMPLATE(engine::VolumeParameter<bool>)
ENGINE_REFLECT_DEFINE_TEMPLATE(engine::VolumeParameter<engine::Color>)
ENGINE_REFLECT_DEFINE_TEMPLATE(engine::VolumeParameter<engine::Vector2>)
ENGINE_REFLECT_DEFINE(engine::ColorAdjustments)
ENGINE_REFLECT_DEFINE(engine::ChannelMixer)
ENGINE_REFLECT_DEFINE(engine::Vignette)
ENGINE_REFLECT_DEFINE(engine::VolumeProfile)
ENGINE_REFLECT_DEFINE(engine::PostProcessVolume)
