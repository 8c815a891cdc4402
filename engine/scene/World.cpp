/*
 * Keeps the scenes, the component lists and the lifetime of everything in them for the one world
 * that may exist. Scenes own root objects, while components are listed here by plain pointer, once
 * per frame list and once in each type index they match. Searches by tag or name walk the
 * hierarchies, and searches by type read an index instead. Destruction has two stages: objects and
 * components are buried when they die, and freeBuried releases their memory later. While a
 * deferral is open, new objects are noted in a list, which the outermost endDeferredLifecycle
 * activates.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {
World* g_current = nullptr;

// Parents come before their children and siblings keep their order: a root with children A and B,
// where A has child A1, is visited as root, A, A1, B. The child count is read again at each step,
// so the visitor must not reorder or remove children.
template <class F>
void forEachDepthFirst(SceneObject& object, F&& visit) {
    visit(object);
    for (size_t i = 0; i < object.childCount(); ++i) forEachDepthFirst(*object.childAt(i), visit);
}
/// The first active object with the tag below `object` (itself included), depth first. An
/// inactive object's subtree is inactive too and is skipped.
SceneObject* firstActiveWithTag(SceneObject& object, const std::string& tag) {
    if (!object.activeInHierarchy()) return nullptr;
    // A dead object with the right tag is passed over, but the search still goes on into its
    // children.
    if (object.compareTag(tag) && object.isAlive()) return &object;
    for (size_t i = 0; i < object.childCount(); ++i)
        if (SceneObject* found = firstActiveWithTag(*object.childAt(i), tag)) return found;
    return nullptr;
}
}  // namespace

World::World() {
    if (g_current) throw EngineError("Only one engine world may exist at a time.");
    g_current = this;
    _persistent = std::make_unique<Scene>(kPersistentSceneName, 0);
}

World::~World() {
    // Runs while g_current is still set, so destroy hooks can call World::current(). The buried
    // memory is freed after the hooks have finished with it.
    destroyEverything();
    freeBuried();
    g_current = nullptr;
}

World& World::current() {
    if (!g_current) throw EngineError("No engine world exists.");
    return *g_current;
}

World* World::currentOrNull() { return g_current; }

Scene& World::createScene(std::string name) {
    // Handles count up from 1 and are not reused; 0 belongs to the persistent area. Each scene has
    // its own allocation, so the returned reference stays valid when the vector grows.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), _nextSceneHandle++));
    Scene& scene = *_scenes.back();
    if (!_active) _active = &scene;
    return scene;
}

void World::unloadScene(Scene& scene) {
    if (&scene == _persistent.get()) {
        Log::error("[World::unloadScene] The persistent area cannot be unloaded.");
        return;
    }
    scene._loaded = false;
    scene.destroyAllObjects();
    // Looked up after the objects are destroyed, because their hooks may create scenes and so
    // invalidate an iterator taken earlier.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    // Holds the scene until the function returns, so its address can still be compared with
    // _active below.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_active == &scene) _active = _scenes.empty() ? nullptr : _scenes.front().get();
}

// The list is a copy, so a caller may unload scenes while walking it, but a pointer in it dies
// with its scene.
std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> scenes;
    for (auto& s : _scenes) scenes.push_back(s.get());
    return scenes;
}

Scene* World::findScene(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& World::activeScene() {
    // createScene makes the new scene active because _active is null here, so the dereference
    // below is valid.
    if (!_active) createScene("Untitled");
    return *_active;
}

void World::setActiveScene(Scene& scene) {
    if (&scene == _persistent.get()) {
        Log::error("[World::setActiveScene] The persistent area cannot be the active scene.");
        return;
    }
    _active = &scene;
}

void World::dontDestroyOnLoad(SceneObject& object) {
    // Scenes own only root objects, so the whole hierarchy has to move with its root.
    SceneObject& root = object.transform().root().sceneObject();
    Scene* from = root.scene();
    if (from == _persistent.get()) return;
    auto it = std::find_if(from->_roots.begin(), from->_roots.end(), [&](auto& r) { return r.get() == &root; });
    // Ownership is taken out before the erase, which would otherwise destroy the root and all
    // below it.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from->_roots.erase(it);
    _persistent->_roots.push_back(std::move(owned));
    root._rootScene = _persistent.get();
}

SceneObject* World::findWithTag(const std::string& tag) const {
    // Stops at the first match and builds no list: callers look the player up every frame.
    auto inScene = [&](const Scene& scene) -> SceneObject* {
        for (auto& root : scene._roots)
            if (SceneObject* found = firstActiveWithTag(*root, tag)) return found;
        return nullptr;
    };
    for (auto& s : _scenes)
        if (SceneObject* found = inScene(*s)) return found;
    return inScene(*_persistent);
}

// Walks in the same order as findWithTag, so the first entry is the object that one returns. The
// list is empty when nothing matches.
std::vector<SceneObject*> World::findObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    auto visitScene = [&](const Scene& scene) {
        for (auto& root : scene._roots)
            forEachDepthFirst(*root, [&](SceneObject& o) {
                if (o.activeInHierarchy() && o.compareTag(tag) && o.isAlive()) found.push_back(&o);
            });
    };
    for (auto& s : _scenes) visitScene(*s);
    visitScene(*_persistent);
    return found;
}

SceneObject* World::findObject(const std::string& name) const {
    SceneObject* found = nullptr;
    auto visitScene = [&](const Scene& scene) {
        for (auto& root : scene._roots)
            forEachDepthFirst(*root, [&](SceneObject& o) {
                // Testing found first keeps the earliest match, since the walk itself runs on to
                // the end.
                if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
            });
    };
    for (auto& s : _scenes) visitScene(*s);
    visitScene(*_persistent);
    return found;
}

void World::registerComponent(Component& component) {
    // On every pass list too: a class's missing hooks take it off those lists on its first frame.
    for (ComponentList& list : _lists) list.add(component);
    // Appending keeps each index in creation order. A component joins every index whose cast
    // succeeds, so one of a derived type is also found by a search for its base.
    for (auto& index : _typeIndexes)
        if (void* cast = index->castFn(&component)) index->members.push_back({&component, cast});
}

// Returns the index for the type, building it on the first request. The cast pointer is stored
// beside the component because a T inside an object with several bases can lie at another address
// than its Component part.
const World::TypeIndex& World::typeIndex(const std::type_info& type, void* (*cast)(Component*)) const {
    for (const auto& index : _typeIndexes)
        if (*index->type == type) return *index;
    auto index = std::make_unique<TypeIndex>(TypeIndex{&type, cast, {}});
    const ComponentList& registry = components(ComponentListId::Registry);
    // Slots of components destroyed since the last compaction read null and are skipped.
    for (size_t i = 0; i < registry.slotCount(); ++i)
        if (Component* c = registry.slot(i))
            if (void* t = cast(c)) index->members.push_back({c, t});
    // Indexes are allocated one by one, so a reference returned earlier survives the growth of
    // this vector.
    _typeIndexes.push_back(std::move(index));
    return *_typeIndexes.back();
}

void World::unregisterComponent(Component& component) {
    // Makes a second call for the same component harmless.
    if (!components(ComponentListId::Registry).contains(component)) return;
    for (ComponentList& list : _lists) list.remove(component);
    // Searched from the back: the newest components are the ones most often destroyed.
    for (auto& typeIndex : _typeIndexes) {
        auto& members = typeIndex->members;
        const auto it = std::find_if(members.rbegin(), members.rend(),
                                     [&](const TypeIndex::Member& m) { return m.component == &component; });
        // The base of a reverse iterator lies one past its element, hence the step: for a match at
        // index 2, it.base() is index 3 and std::next(it).base() is index 2.
        if (it != members.rend()) members.erase(std::next(it).base());
    }
}

void World::compactComponents() {
    for (ComponentList& list : _lists) list.compact();
}

// Observers are not owned: each must be removed before it is destroyed. One added twice is told
// twice, and a single removal drops both entries.
void World::addObserver(ComponentObserver* observer) { _observers.push_back(observer); }

void World::removeObserver(ComponentObserver* observer) {
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

// An observer must not add or remove observers from inside its callback, as that would invalidate
// this loop; the same holds for notifyDestroyed.
void World::notifyDisabled(Component& component) {
    for (auto* o : _observers) o->onComponentDisabled(component);
}

void World::notifyDestroyed(Component& component) {
    for (auto* o : _observers) o->onComponentDestroyed(component);
}

void World::beginDeferredLifecycle() { ++_deferDepth; }

void World::endDeferredLifecycle() {
    // An end without a begin is ignored. After two begins, the first end lowers the depth to 1 and
    // returns, and the second reaches 0 and activates.
    if (_deferDepth == 0 || --_deferDepth > 0) return;
    // The list is taken and the set emptied before any hook runs, so a hook that opens its own
    // deferral starts with an empty list.
    std::vector<Ref<SceneObject>> objects = std::move(_deferredObjects);
    _deferredObjects.clear();
    _deferredSet.clear();
    for (auto& object : objects) {
        // An earlier object's hooks may have destroyed or deactivated this one.
        if (!object || !object->activeInHierarchy()) continue;
        // Copied as Refs because hooks may add or destroy components: the loop below keeps its
        // footing, and a destroyed component reads null and is skipped.
        std::vector<Ref<Component>> components;
        for (size_t i = 0; i < object->componentCount(); ++i) components.emplace_back(object->componentAt(i));
        for (auto& c : components)
            if (c) Lifecycle::activate(*c);
    }
}

void World::noteCreatedWhileDeferred(SceneObject& object) {
    // A set beside the list: a document may create tens of thousands of objects in one deferral.
    if (_deferredSet.insert(&object).second) _deferredObjects.emplace_back(&object);
}

void World::forgetDeferred(SceneObject& object) {
    if (_deferredSet.erase(&object) == 0) return;
    // Null entries go too: if the object is already dead, its own Ref reads null and could not be
    // matched by address.
    std::erase_if(_deferredObjects, [&](const Ref<SceneObject>& o) { return !o || o.get() == &object; });
}

void World::destroyEverything() {
    while (!_scenes.empty()) unloadScene(*_scenes.back());
    _persistent->destroyAllObjects();
    _active = nullptr;
}

}  // namespace engine

namespace engine {

void World::bury(std::unique_ptr<SceneObject> object) { _buriedObjects.push_back(std::move(object)); }

void World::bury(std::unique_ptr<Component> component) { _buriedComponents.push_back(std::move(component)); }

void World::freeBuried() {
    // Freeing runs no hooks, so nothing new is buried meanwhile; were anything buried, it would
    // wait in the emptied lists for the next call. The lists keep their room between frames, so
    // a frame with destructions allocates none for them.
    std::swap(_buriedObjects, _freeingObjects);
    std::swap(_buriedComponents, _freeingComponents);
    _freeingComponents.clear();  // first, while the objects they came from still exist
    _freeingObjects.clear();
}

}  // namespace engine
