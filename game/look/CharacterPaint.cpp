/*
 * Paints a bot once, at start: it takes the next number from a counter shared by the bots, turns
 * it into a hue and colours its two part lists.
 */
#include "game/look/CharacterPaint.h"

#include <cmath>

#include "engine/reflect/ReflectDefine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr float kGoldenTurn = 0.381966f;  // 1 - 1 / golden ratio

/// How many bots of this run have been painted.
struct PaintCounter {
    int next = 0;
};

void paint(const std::vector<engine::Ref<engine::SceneObject>>& parts, const engine::Color& color) {
    for (const auto& part : parts)
        if (part)
            if (auto* renderer = part->getComponent<engine::MeshRenderer>()) {
                engine::Color c = color;
                // The part keeps its material's opacity; only the colour changes.
                c.a = renderer->sharedMaterial() ? renderer->sharedMaterial()->color().a : 1.0f;
                renderer->material()->setColor(c);
            }
}

}  // namespace

// Walks the golden-angle sequence and counts only hues far enough from the player's, measured the
// short way round the wheel. The first steps give 0, 0.382, 0.764 and 0.146; 0.764 lies 0.166 from
// 0.598, under the 0.17 limit, so index 2 gets 0.146. The index must be 0 or more.
float CharacterPaint::hue(int index) {
    int step = 0;
    for (int found = -1;; ++step) {
        const float h = std::fmod(static_cast<float>(step) * kGoldenTurn, 1.0f);
        const float away = std::abs(h - kPlayerHue);
        if (std::min(away, 1.0f - away) >= kKeepAway && ++found == index) return h;
    }
}

engine::Color CharacterPaint::mainColor(float h) { return engine::Color::hsvToRgb(h, kSaturation, kValue); }

engine::Color CharacterPaint::darkColor(float h) { return engine::Color::hsvToRgb(h, kSaturation, kValue * 0.55f); }

void CharacterPaint::start() {
    const float h = hue(engine::Engine::current().service<PaintCounter>().next++);
    paint(_main, mainColor(h));
    paint(_dark, darkColor(h));
}

ENGINE_REFLECT_DEFINE(CharacterPaint)
