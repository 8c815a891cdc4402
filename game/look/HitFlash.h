#pragma once
// A character lights up white for a moment when it is hit (CHARACTER_HIT for its character):
// put on the character's model, it pushes the colour of the model's opaque parts towards a
// bright white that still reads at night, and eases back to their own colours over `_seconds`.
// Another hit during the flash starts it again. Hiding the model (a death) ends it at once.

#include <cstddef>
#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/shared/EventData.h"

class HitFlash : public engine::Component {
public:
    /// Seconds from the hit back to the parts' own colours.
    float _seconds = 0.1f;
    /// Share of white in the colour at the hit, and how many times brighter than white it is
    /// drawn then (the light of a night scene is well below one).
    float _whiteness = 0.85f;
    float _boost = 2.5f;

    HitFlash();
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void update() override;

    /// How far into the flash the model is: 1 at the hit, 0 when it shows its own colours.
    [[nodiscard]] float strength() const { return _left > 0.0f && _seconds > 0.0f ? _left / _seconds : 0.0f; }

private:
    void onCharacterHit(engine::Object* sender, Vexlo::Event<EventData::CharacterHit>& e);
    /// True when `character` is this model's object or holds it.
    [[nodiscard]] bool belongsTo(const engine::SceneObject* character) const;
    /// The parts, each given its own material: looked up at the start and again at the first hit.
    void collectParts();
    void addParts(engine::SceneObject& object);
    void paint(float share);

    static constexpr size_t kTypicalParts = 16;
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Color own;
    };
    std::vector<Part> _parts;
    Vexlo::EventSubscriptions _subscriptions;
    bool _collected = false;
    float _left = 0.0f;

public:
    ENGINE_REFLECT(HitFlash, "HitFlash", engine::Component, _seconds, _whiteness, _boost)
};
