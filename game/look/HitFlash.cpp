#include "game/look/HitFlash.h"

#include <algorithm>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/shared/Events.h"

HitFlash::HitFlash() { _subscriptions.on(Events::CHARACTER_HIT, this, &HitFlash::onCharacterHit); }

void HitFlash::onEnable() { _subscriptions.subscribe(*this); }

void HitFlash::onDisable() {
    _subscriptions.unsubscribe();
    if (_left > 0.0f) {
        _left = 0.0f;
        paint(0.0f);
    }
}

bool HitFlash::belongsTo(const engine::SceneObject* character) const {
    for (const engine::SceneObject* o = &sceneObject(); o; o = o->parentObject())
        if (o == character) return true;
    return false;
}

void HitFlash::start() { collectParts(); }

void HitFlash::collectParts() {
    _parts.clear();
    _parts.reserve(kTypicalParts);
    addParts(sceneObject());
    // Each part gets its own material at the start rather than at the first hit, which lands
    // mid-fight: a flash then allocates nothing. Batches go by mesh and texture, so a material of
    // its own costs a part no draw call.
    for (Part& part : _parts) (void)part.renderer->material();
}

void HitFlash::addParts(engine::SceneObject& object) {
    // Visited in place, inactive parts included, in the order getComponentsInChildren(true) lists
    // them; transparent parts (the shadow on the ground) keep their look.
    object.forEachComponent<engine::MeshRenderer>([this](engine::MeshRenderer& renderer) {
        if (const auto& shared = renderer.sharedMaterial(); shared && !shared->isTransparent())
            _parts.push_back({engine::Ref<engine::MeshRenderer>(&renderer), engine::Color::white()});
    });
    for (size_t i = 0; i < object.childCount(); ++i) addParts(*object.childAt(i));
}

void HitFlash::onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>& e) {
    if (!belongsTo(e.data().character)) return;
    // Looked up again at the first hit, for parts added since the start.
    if (!_collected) {
        _collected = true;
        collectParts();
    }
    // A hit during the flash keeps the colours noted at the first one.
    if (_left <= 0.0f)
        for (Part& part : _parts)
            if (part.renderer) part.own = part.renderer->material()->color();
    _left = _seconds;
    paint(1.0f);
}

void HitFlash::update() {
    if (_left <= 0.0f) return;
    _left = std::max(0.0f, _left - engine::Time::deltaTime());
    paint(strength());
}

void HitFlash::paint(float share) {
    const float white = _whiteness * share, brightness = 1.0f + (_boost - 1.0f) * share;
    for (const Part& part : _parts) {
        if (!part.renderer) continue;
        engine::Color c = engine::Color::lerp(part.own, engine::Color::white(), white);
        c.r *= brightness;
        c.g *= brightness;
        c.b *= brightness;
        c.a = part.own.a;
        part.renderer->material()->setColor(c);
    }
}

ENGINE_REFLECT_DEFINE(HitFlash)
