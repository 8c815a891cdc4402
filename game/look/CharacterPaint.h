#pragma once
// Gives each bot a colour of its own: the bots of a run take hues in turn around the colour
// wheel (a golden-angle step, so neighbours in the sequence differ most), skipping the hues near
// the player's blue. The main parts take the hue, the dark parts (legs) a deeper shade of it.

#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class CharacterPaint : public engine::Component {
public:
    /// The player's hue, in turns (blue, about 0.6); bot hues keep `_keepAway` turns from it.
    static constexpr float kPlayerHue = 0.598f;
    static constexpr float kKeepAway = 0.17f;
    static constexpr float kSaturation = 0.7f;
    static constexpr float kValue = 0.9f;

    std::vector<engine::Ref<engine::SceneObject>> _main;
    std::vector<engine::Ref<engine::SceneObject>> _dark;

    void start() override;

    /// The hue (turns) of the `index`-th bot: golden-angle steps, those near the player skipped.
    [[nodiscard]] static float hue(int index);
    [[nodiscard]] static engine::Color mainColor(float hue);
    [[nodiscard]] static engine::Color darkColor(float hue);

    ENGINE_REFLECT(CharacterPaint, "CharacterPaint", engine::Component, _main, _dark)
};
