#pragma once
// Components: the behaviour attached to scene objects, with the lifecycle hooks the engine calls.

#include <array>
#include <string>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/scene/ComponentList.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    /// The scene object this component is attached to; valid for the component's whole life.
    [[nodiscard]] SceneObject& sceneObject() const { return *_sceneObject; }
    [[nodiscard]] Transform& transform() const;
    /// A component's name is its scene object's name.
    [[nodiscard]] const std::string& name() const override;
    void setName(std::string name) override;
    [[nodiscard]] std::string toString() const override;

    [[nodiscard]] bool enabled() const { return _enabled; }
    /// Enabling or disabling runs onEnable / onDisable when the object is active in the hierarchy.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool compareTag(const std::string& tag) const;

    [[nodiscard]] bool hasAwoken() const { return _awoken; }
    [[nodiscard]] bool hasStarted() const { return _started; }
    /// True between onEnable and onDisable.
    [[nodiscard]] bool isEnabledNow() const { return _enabledCalled; }

    // Lifecycle hooks, called by the engine; all empty by default. The per-frame ones (update,
    // lateUpdate, fixedUpdate) are below.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationQuit() {}

protected:
    void destroyNow() override;

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class World;
    friend class Engine;
    friend class ComponentList;

    // The per-frame hooks. A class overrides the ones it needs (public or not). The defaults are
    // private, so no class can call one: when the engine reaches a default, the component's class
    // has no such hook, and the component leaves that pass for good (see ComponentList).
    virtual void update();
    virtual void lateUpdate();
    virtual void fixedUpdate();

    SceneObject* _sceneObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _destroyHooksRun = false;
    /// The component's slot on each ComponentList (kNotListed when it is not on it).
    std::array<uint32_t, static_cast<size_t>(ComponentListId::Count)> _listSlots = [] {
        std::array<uint32_t, static_cast<size_t>(ComponentListId::Count)> slots{};
        slots.fill(ComponentList::kNotListed);
        return slots;
    }();
};

}  // namespace engine
