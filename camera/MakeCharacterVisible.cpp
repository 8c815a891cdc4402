/*
 * Tracks one faded building at a time, together with the list of its materials. The player event
 * supplies the target and switches the per-frame ray test on; either level-end event switches it
 * off. Each test compares what the ray hit with the remembered building, then fades, swaps or
 * restores.
 */
#include "camera/MakeCharacterVisible.h"

#include <cstdint>

#include "core/EventNames.h"
#include "core/LayerMasks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

MakeCharacterVisible::MakeCharacterVisible() {
    _subscriptions.on(Vexlo::Events::PLAYER_INITIALIZED, this, &MakeCharacterVisible::initialize)
        .on(Vexlo::Events::LEVEL_COMPLETED, this, &MakeCharacterVisible::gameStopped)
        .on(Vexlo::Events::LEVEL_FAILED, this, &MakeCharacterVisible::gameStopped);
}

void MakeCharacterVisible::onEnable() { _subscriptions.subscribe(*this); }

void MakeCharacterVisible::onDisable() { _subscriptions.unsubscribe(); }

void MakeCharacterVisible::initialize(engine::Object*, Vexlo::Event<engine::Transform*>& e) {
    _player = e.data();
    if (_vCAm) _vCAm->setFollow(e.data());
    run = true;
}

void MakeCharacterVisible::gameStopped(engine::Object*, Vexlo::Event<engine::Object*>&) { run = false; }

// Collects materials from child renderers too, so one hit on the building's collider fades all its
// parts.
std::vector<std::shared_ptr<engine::Material>> MakeCharacterVisible::materialsOf(engine::Transform& building) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (engine::MeshRenderer* renderer : building.sceneObject().getComponentsInChildren<engine::MeshRenderer>())
        materials.push_back(renderer->material());
    return materials;
}

void MakeCharacterVisible::changeAlpha(float alpha) {
    for (const auto& material : _currentBuildingMats) {
        engine::Color color = material->color();
        color.a = alpha;
        material->setColor(color);
    }
}

void MakeCharacterVisible::update() {
    if (!run || !_player || !_camera) return;
    const engine::Vector3 from = _camera->position();
    // The mask limits the ray to players and buildings, so objects on other layers never count as
    // blockers.
    const uint32_t mask = static_cast<uint32_t>(Vexlo::Layers::PLAYER_LAYER | Vexlo::Layers::BUILDING_LAYER);
    const auto hit = engine::Physics::raycast(from, _player->position() - from, kRayLength, mask);
    if (!hit || !hit->collider) return;
    engine::Transform& hitObject = hit->collider->transform();
    if (!hitObject.sceneObject().compareTag(kPlayerTag)) {
        // On the first hit this makes the comparisons below see the same building, so only the
        // empty list triggers collecting materials.
        if (!_currentBuilding) _currentBuilding = &hitObject;
        // When the ray moves from building A to B, the list still holds A's materials here. They
        // must be restored before the next line replaces the list, or A would stay faded.
        if (_currentBuilding.get() != &hitObject) changeAlpha(1.0f);
        if (_currentBuilding.get() != &hitObject || _currentBuildingMats.empty()) _currentBuildingMats = materialsOf(hitObject);
        changeAlpha(_wantedAlpha);
        _currentBuilding = &hitObject;
        return;
    }
    if (_currentBuilding) {
        // Restoring comes before clearing because changeAlpha walks the list. The alpha becomes 1
        // whatever it was before the fade.
        changeAlpha(1.0f);
        _currentBuilding = nullptr;
        _currentBuildingMats.clear();
    }
}

ENGINE_REFLECT_DEFINE(MakeCharacterVisible)
