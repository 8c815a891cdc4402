#pragma once
// Scene objects: named, tagged nodes of a scene that own their components and their children.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject : public Object {
public:
    static constexpr const char* kUntagged = "Untagged";

    /// Creates an object at the root of the active scene, or as the last child of `parent`.
    /// The transform type may be a subclass of Transform (UI objects use a rect transform).
    template <class TTransform = Transform>
    static SceneObject& create(std::string name = "GameObject", Transform* parent = nullptr) {
        return createWithTransform(std::move(name), std::make_unique<TTransform>(), parent, nullptr);
    }
    /// Creates an object at the root of `scene`.
    template <class TTransform = Transform>
    static SceneObject& createIn(Scene& scene, std::string name = "GameObject") {
        return createWithTransform(std::move(name), std::make_unique<TTransform>(), nullptr, &scene);
    }
    static SceneObject& createWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                            Transform* parent, Scene* scene);

    ~SceneObject() override;

    [[nodiscard]] Transform& transform() const { return *_transform; }
    /// The scene holding this object's hierarchy.
    [[nodiscard]] Scene* scene() const;

    [[nodiscard]] const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool compareTag(const std::string& tag) const { return _tag == tag; }
    /// Physics layer, 0 to 31.
    [[nodiscard]] int layer() const { return _layer; }
    void setLayer(int layer);

    [[nodiscard]] bool activeSelf() const { return _activeSelf; }
    [[nodiscard]] bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Activating runs awake (first time) and onEnable on the components of the object and of its
    /// children that become active; deactivating runs onDisable and stops their tasks.
    void setActive(bool active);

    /// Adds a component; when the object is active its awake and onEnable run before this returns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attachComponent(std::move(component));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component) { return attachComponent(std::move(component)); }

    /// The first live component of type T, or null.
    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyHooksRun) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyHooksRun) found.push_back(t);
        return found;
    }
    /// Calls `visit(T&)` for each component `getComponents<T>()` would list, in the same order,
    /// without building the list. `visit` must not remove components; ones it adds are visited.
    template <class T, class F>
    void forEachComponent(F&& visit) const {
        for (size_t i = 0; i < _components.size(); ++i)
            if (auto* t = dynamic_cast<T*>(_components[i].get()); t && !_components[i]->_destroyHooksRun) visit(*t);
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren<T>(found, includeInactive);
        return found;
    }
    /// Searches this object, then its ancestors, nearest first.
    template <class T>
    [[nodiscard]] T* getComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (includeInactive || o->_activeInHierarchy)
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// Every component, the transform (always first) included.
    [[nodiscard]] size_t componentCount() const { return _components.size(); }
    [[nodiscard]] Component* componentAt(size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }

    [[nodiscard]] SceneObject* parentObject() const;
    [[nodiscard]] size_t childCount() const { return _children.size(); }
    [[nodiscard]] SceneObject* childAt(size_t index) const {
        return index < _children.size() ? _children[index].get() : nullptr;
    }

protected:
    void destroyNow() override;

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class Component;

    SceneObject(std::string name, std::unique_ptr<Transform> transform);
    Component& attachComponent(std::unique_ptr<Component> component);
    void removeComponent(Component& component);
    void runDestroyHooksRecursive();
    /// Marks this subtree dead and takes its components out of the frame loop.
    void markSubtreeDestroyed();
    /// Recomputes activeInHierarchy for this subtree and runs the enable/disable transitions.
    void refreshActiveState();
    std::unique_ptr<SceneObject> releaseFromOwner();

    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* t : getComponents<T>()) found.push_back(t);
        for (auto& child : _children) child->collectInChildren<T>(found, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
    Transform* _transform = nullptr;
    Scene* _rootScene = nullptr;  // set on root objects only
    std::string _tag = kUntagged;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

}  // namespace engine
