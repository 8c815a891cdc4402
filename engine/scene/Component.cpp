/*
 * Moves a component through waking, enabling, disabling and destruction, using flags to keep hooks
 * from repeating. setEnabled and destroyNow lead into Lifecycle, which updates the flag before
 * calling the hook, so a hook that re-enters this code sees the new state. Teardown runs
 * onDisable, onDestroy and the world's destroy notification in that order, before the scene object
 * frees the component.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // A component can be destroyed when no world exists, hence the null check.
    if (auto* world = World::currentOrNull()) world->unregisterComponent(*this);
}

Transform& Component::transform() const { return _sceneObject->transform(); }

const std::string& Component::name() const { return _sceneObject ? _sceneObject->name() : Object::name(); }

void Component::setName(std::string name) {
    if (_sceneObject) _sceneObject->setName(std::move(name));
    else Object::setName(std::move(name));
}

std::string Component::toString() const { return name() + " (" + shortTypeName(typeid(*this)) + ")"; }

void Component::update() { World::current().components(ComponentListId::Update).remove(*this); }
void Component::lateUpdate() { World::current().components(ComponentListId::LateUpdate).remove(*this); }
void Component::fixedUpdate() { World::current().components(ComponentListId::FixedUpdate).remove(*this); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _sceneObject && _sceneObject->activeInHierarchy() && isAlive();
}

bool Component::compareTag(const std::string& tag) const { return _sceneObject && _sceneObject->compareTag(tag); }

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // The flag is stored even when no hook can run now; Lifecycle::activate reads it later.
    _enabled = enabled;
    if (!_sceneObject || !_sceneObject->activeInHierarchy() || _destroyHooksRun) return;
    if (World::currentOrNull() && World::current().lifecycleDeferred() && !_awoken) return;
    if (enabled) Lifecycle::activate(*this);
    else Lifecycle::deactivate(*this);
}

void Component::destroyNow() {
    if (dynamic_cast<Transform*>(this)) {
        Log::error("[Engine] Destroying the transform of '" + name() +
                   "' is not permitted. Destroy the scene object instead.");
        return;
    }
    Lifecycle::runDestroyHooks(*this);
    if (!isAlive()) return;
    // Frees this component: nothing of it may be touched afterwards.
    _sceneObject->removeComponent(*this);
}

void Lifecycle::activate(Component& c) {
    if (!c.isAlive() || c._destroyHooksRun) return;
    if (!c._sceneObject->activeInHierarchy()) return;
    // Any hook may destroy the component, so this reference is tested before its members are
    // touched again.
    Ref<Component> alive(c);
    if (!c._awoken) {
        // If awake calls setEnabled(false), the nested deactivate returns at once because onEnable
        // has not run, and the check below then skips onEnable.
        c._awoken = true;
        invoke(c, "awake", [&] { c.awake(); });
        if (!alive) return;
    }
    if (c._enabled && !c._enabledCalled && c._sceneObject->activeInHierarchy() && !c._destroyHooksRun) {
        c._enabledCalled = true;
        invoke(c, "onEnable", [&] { c.onEnable(); });
    }
}

void Lifecycle::deactivate(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    // Observers hear first, so the component's tasks are already stopped when onDisable runs.
    if (auto* world = World::currentOrNull()) world->notifyDisabled(c);
    invoke(c, "onDisable", [&] { c.onDisable(); });
}

void Lifecycle::runDestroyHooks(Component& c) {
    if (c._destroyHooksRun) return;
    Ref<Component> alive(c);
    deactivate(c);
    // onDisable may itself have destroyed the component or run these hooks; going on would call
    // onDestroy twice.
    if (!alive || c._destroyHooksRun) return;
    c._destroyHooksRun = true;
    // A component that never woke gets no onDestroy, but observers are still told.
    if (c._awoken) invoke(c, "onDestroy", [&] { c.onDestroy(); });
    if (!alive) return;
    if (auto* world = World::currentOrNull()) world->notifyDestroyed(c);
}

void Lifecycle::logException(const Component& component, const char* hook, const char* what) {
    std::string line = "[";
    line += shortTypeName(typeid(component));
    line += "::";
    line += hook;
    line += "] Exception: ";
    line += what;
    Log::error(line);
}

}  // namespace engine
