#pragma once
// The loaded scenes, the persistent area and every live component, for one engine instance.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/scene/ComponentList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Told when a component stops being enabled or is destroyed (the task scheduler listens).
class ComponentObserver {
public:
    virtual ~ComponentObserver() = default;
    virtual void onComponentDisabled(Component& component) = 0;
    virtual void onComponentDestroyed(Component& component) = 0;
};

class World {
public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running engine. Only one exists at a time.
    static World& current();
    static World* currentOrNull();

    /// Creates a new, empty loaded scene; the first one becomes the active scene.
    Scene& createScene(std::string name);
    /// Destroys the scene's objects now and removes it from the loaded scenes.
    void unloadScene(Scene& scene);
    /// Loaded scenes in load order, the persistent area not included.
    [[nodiscard]] std::vector<Scene*> loadedScenes() const;
    [[nodiscard]] Scene* findScene(const std::string& name) const;
    [[nodiscard]] Scene& persistentScene() { return *_persistent; }
    /// The scene new objects go to; created on demand.
    Scene& activeScene();
    void setActiveScene(Scene& scene);

    /// Moves the root of `object`'s hierarchy to the persistent area, which no scene load unloads.
    void dontDestroyOnLoad(SceneObject& object);

    /// First active object with the tag: loaded scenes in load order, then the persistent area,
    /// each depth first in sibling order. Null when none.
    [[nodiscard]] SceneObject* findWithTag(const std::string& tag) const;
    [[nodiscard]] std::vector<SceneObject*> findObjectsWithTag(const std::string& tag) const;
    [[nodiscard]] SceneObject* findObject(const std::string& name) const;

    /// Live components of type T in creation order; by default only those on objects active in
    /// the hierarchy (enabled or not).
    template <class T>
    [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        findObjectsOfType(found, includeInactive);
        return found;
    }
    /// The same search into `found` (cleared first), so a caller that keeps the vector between
    /// frames allocates nothing once it has grown.
    template <class T>
    void findObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        for (const TypeIndex::Member& m : typeIndex(typeid(T), &castTo<T>).members)
            if (includeInactive || m.component->sceneObject().activeInHierarchy()) found.push_back(static_cast<T*>(m.cast));
    }
    template <class T>
    [[nodiscard]] T* findObjectOfType(bool includeInactive = false) const {
        for (const TypeIndex::Member& m : typeIndex(typeid(T), &castTo<T>).members)
            if (includeInactive || m.component->sceneObject().activeInHierarchy()) return static_cast<T*>(m.cast);
        return nullptr;
    }

    /// The frame loop's lists of components, each in creation order (see ComponentList). Slots
    /// of destroyed components read null until `compactComponents` runs at the end of the frame.
    [[nodiscard]] ComponentList& components(ComponentListId list) { return _lists[static_cast<size_t>(list)]; }
    [[nodiscard]] const ComponentList& components(ComponentListId list) const {
        return _lists[static_cast<size_t>(list)];
    }
    // The registry of every live component, in creation order.
    [[nodiscard]] size_t componentSlotCount() const { return components(ComponentListId::Registry).slotCount(); }
    [[nodiscard]] Component* componentSlot(size_t index) const {
        return components(ComponentListId::Registry).slot(index);
    }
    void compactComponents();

    void addObserver(ComponentObserver* observer);
    void removeObserver(ComponentObserver* observer);
    void notifyDisabled(Component& component);
    void notifyDestroyed(Component& component);

    /// While deferred, new objects and components get no lifecycle calls; when the outermost
    /// deferral ends, every component of the objects created meanwhile gets awake and onEnable,
    /// object by object in creation order. Documents and templates instantiate this way.
    void beginDeferredLifecycle();
    void endDeferredLifecycle();
    [[nodiscard]] bool lifecycleDeferred() const { return _deferDepth > 0; }
    /// Drops the objects created during the current deferral from the activation list (a
    /// failed document load destroys what it built).
    void forgetDeferred(SceneObject& object);

    /// Destroys every scene, the persistent area included, running the destroy hooks.
    void destroyEverything();

    /// Destroyed objects and components are dead at once (every Ref reads null), but their memory
    /// is kept until the end of the frame, so that a pointer taken earlier in the frame (an
    /// addComponent result, an event's sender) can still be asked `isAlive()` safely.
    void bury(std::unique_ptr<SceneObject> object);
    void bury(std::unique_ptr<Component> component);
    /// Frees what was buried; the main loop calls it at the end of each frame.
    void freeBuried();

private:
    friend class SceneObject;
    friend class Component;

    /// The live components of one type asked for by findObjectsOfType, in creation order. Built
    /// from the registry on the first search for the type, then kept up to date as components
    /// are registered and unregistered, so a per-frame search walks only its own type.
    struct TypeIndex {
        struct Member {
            Component* component;
            void* cast;  // the component as the indexed type
        };
        const std::type_info* type;
        void* (*castFn)(Component*);
        std::vector<Member> members;
    };
    template <class T>
    static void* castTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    const TypeIndex& typeIndex(const std::type_info& type, void* (*cast)(Component*)) const;

    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void noteCreatedWhileDeferred(SceneObject& object);

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    int _nextSceneHandle = 1;
    std::array<ComponentList, static_cast<size_t>(ComponentListId::Count)> _lists{
        ComponentList(ComponentListId::Registry), ComponentList(ComponentListId::PendingStart),
        ComponentList(ComponentListId::FixedUpdate), ComponentList(ComponentListId::Update),
        ComponentList(ComponentListId::LateUpdate)};
    mutable std::vector<std::unique_ptr<TypeIndex>> _typeIndexes;
    std::vector<ComponentObserver*> _observers;
    int _deferDepth = 0;
    std::vector<Ref<SceneObject>> _deferredObjects;
    /// The objects of `_deferredObjects`, for finding one without a search.
    std::unordered_set<const SceneObject*> _deferredSet;
    std::vector<std::unique_ptr<SceneObject>> _buriedObjects;
    std::vector<std::unique_ptr<Component>> _buriedComponents;
    // What freeBuried is freeing; swapped with the lists above, so both keep their room.
    std::vector<std::unique_ptr<SceneObject>> _freeingObjects;
    std::vector<std::unique_ptr<Component>> _freeingComponents;
};

/// Defers lifecycle calls for its scope (see World::beginDeferredLifecycle).
class DeferredLifecycle {
public:
    explicit DeferredLifecycle(World& world) : _world(world) { _world.beginDeferredLifecycle(); }
    ~DeferredLifecycle() { _world.endDeferredLifecycle(); }
    DeferredLifecycle(const DeferredLifecycle&) = delete;
    DeferredLifecycle& operator=(const DeferredLifecycle&) = delete;

private:
    World& _world;
};

}  // namespace engine
