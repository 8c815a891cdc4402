#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, std::unique_ptr<Transform> transform) : Object(std::move(name)) {
    _transform = transform.get();
    transform->_sceneObject = this;
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition; hooks ran in destroyNow.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

SceneObject& SceneObject::createWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                              Transform* parent, Scene* scene) {
    World& world = World::current();
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name), std::move(transform)));
    SceneObject& object = *owned;
    world.registerComponent(*object._transform);
    if (parent) {
        object._transform->_parent = parent;
        object._activeInHierarchy = parent->sceneObject().activeInHierarchy();
        parent->sceneObject()._children.push_back(std::move(owned));
    } else {
        Scene& target = scene ? *scene : world.activeScene();
        object._rootScene = &target;
        target._roots.push_back(std::move(owned));
    }
    if (world.lifecycleDeferred()) world.noteCreatedWhileDeferred(object);
    else Lifecycle::activate(*object._transform);
    return object;
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (SceneObject* p = o->parentObject()) o = p;
    return o->_rootScene;
}

SceneObject* SceneObject::parentObject() const {
    Transform* p = _transform->parent();
    return p ? &p->sceneObject() : nullptr;
}

void SceneObject::setLayer(int layer) {
    if (!ENGINE_CHECK(layer >= 0 && layer < 32)) return;
    _layer = layer;
}

void SceneObject::setActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    refreshActiveState();
}

namespace {
/// The weak snapshots of one refreshActiveState call. One pair per nesting depth (the call
/// recurses into children, and hooks may switch other objects), kept between calls so that
/// switching objects on and off (pooled ones, every shot) allocates nothing once warm.
struct ActiveStateSnapshot {
    std::vector<Ref<Component>> components;
    std::vector<Ref<SceneObject>> children;
};
struct ActiveStateSnapshots {
    std::vector<std::unique_ptr<ActiveStateSnapshot>> byDepth;
    size_t depth = 0;
};
ActiveStateSnapshots& activeStateSnapshots() {
    static ActiveStateSnapshots snapshots;
    return snapshots;
}
}  // namespace

void SceneObject::refreshActiveState() {
    const SceneObject* parent = parentObject();
    const bool nowActive = _activeSelf && (!parent || parent->_activeInHierarchy);
    if (nowActive == _activeInHierarchy) return;
    _activeInHierarchy = nowActive;
    World* world = World::currentOrNull();
    const bool deferred = world && world->lifecycleDeferred();

    // Hooks may add or destroy components and children: walk over weak snapshots.
    ActiveStateSnapshots& snapshots = activeStateSnapshots();
    if (snapshots.depth == snapshots.byDepth.size()) snapshots.byDepth.push_back(std::make_unique<ActiveStateSnapshot>());
    ActiveStateSnapshot& snapshot = *snapshots.byDepth[snapshots.depth];
    struct Nesting {
        ActiveStateSnapshots& snapshots;
        ActiveStateSnapshot& snapshot;
        ~Nesting() {
            // Dropped at once: a snapshot must not keep what it saw alive until the next call.
            snapshot.components.clear();
            snapshot.children.clear();
            --snapshots.depth;
        }
    } nesting{snapshots, snapshot};
    ++snapshots.depth;
    std::vector<Ref<Component>>& components = snapshot.components;
    for (auto& c : _components) components.emplace_back(c.get());
    std::vector<Ref<SceneObject>>& children = snapshot.children;
    for (auto& child : _children) children.emplace_back(child.get());

    Ref<SceneObject> self(this);
    for (auto& c : components) {
        if (!c || !self) continue;
        if (nowActive) {
            if (!deferred || c->hasAwoken()) Lifecycle::activate(*c);
        } else {
            Lifecycle::deactivate(*c);
        }
    }
    for (auto& child : children)
        if (child && self) child->refreshActiveState();
}

Component& SceneObject::attachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._sceneObject = this;
    _components.push_back(std::move(component));
    World& world = World::current();
    world.registerComponent(c);
    if (world.lifecycleDeferred()) world.noteCreatedWhileDeferred(*this);
    else Lifecycle::activate(c);
    return c;
}

void SceneObject::removeComponent(Component& component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it == _components.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
    World& world = World::current();
    world.unregisterComponent(*owned);
    owned->markDestroyed();
    world.bury(std::move(owned));
}

void SceneObject::markSubtreeDestroyed() {
    World* world = World::currentOrNull();
    for (auto& c : _components) {
        if (world) world->unregisterComponent(*c);
        c->markDestroyed();
    }
    for (auto& child : _children) child->markSubtreeDestroyed();
    markDestroyed();
}

namespace {
/// What an object held when its destruction began: hooks may add or destroy components and
/// children meanwhile, and only these get their hooks.
struct DestroySnapshot {
    std::vector<Ref<Component>> components;
    std::vector<Ref<SceneObject>> children;
};

/// A snapshot for one object's destruction, taken from a pool kept for the run: destructions nest
/// (a subtree, or a hook destroying another object), so the pool holds one per level in use, and
/// once the pool has grown a destruction allocates nothing for its snapshots.
class SnapshotLease {
public:
    SnapshotLease() {
        if (pool().size() == s_inUse) pool().push_back(std::make_unique<DestroySnapshot>());
        _snapshot = pool()[s_inUse++].get();
    }
    ~SnapshotLease() {
        _snapshot->components.clear();  // drops the references now, not at the next destruction
        _snapshot->children.clear();
        --s_inUse;
    }
    SnapshotLease(const SnapshotLease&) = delete;
    SnapshotLease& operator=(const SnapshotLease&) = delete;
    DestroySnapshot& operator*() const { return *_snapshot; }

private:
    static std::vector<std::unique_ptr<DestroySnapshot>>& pool() {
        static std::vector<std::unique_ptr<DestroySnapshot>> snapshots;
        return snapshots;
    }
    static inline size_t s_inUse = 0;
    DestroySnapshot* _snapshot;
};
}  // namespace

void SceneObject::runDestroyHooksRecursive() {
    _destroying = true;
    const SnapshotLease lease;
    DestroySnapshot& held = *lease;
    for (auto& c : _components) held.components.emplace_back(c.get());
    for (auto& c : held.components)
        if (c) Lifecycle::runDestroyHooks(*c);
    for (auto& child : _children) held.children.emplace_back(child.get());
    for (auto& child : held.children)
        if (child) child->runDestroyHooksRecursive();
}

std::unique_ptr<SceneObject> SceneObject::releaseFromOwner() {
    auto& owner = parentObject() ? parentObject()->_children : scene()->_roots;
    auto it = std::find_if(owner.begin(), owner.end(),
                           [&](const std::unique_ptr<SceneObject>& o) { return o.get() == this; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    owner.erase(it);
    return owned;
}

void SceneObject::destroyNow() {
    if (_destroying) return;
    Ref<SceneObject> self(this);
    runDestroyHooksRecursive();
    if (!self) return;
    World* world = World::currentOrNull();
    if (world) world->forgetDeferred(*this);
    std::unique_ptr<SceneObject> owned = releaseFromOwner();
    markSubtreeDestroyed();
    if (world) world->bury(std::move(owned));
}

}  // namespace engine
