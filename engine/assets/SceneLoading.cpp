/*
 * Loads and unloads scenes by name, either at once or as operations that poll carries through over
 * later frames. An asynchronous load reads its document on a worker and waits in _pending until
 * poll finds the read ready and activation allowed; immediate loads skip that queue, and both
 * kinds meet in activate. There the document is checked, the old scenes go if the load is single,
 * the new one is built and listeners are told. The worker shares only the atomic progress and the
 * future with the main thread, so the other fields carry no lock.
 */
#include "engine/assets/SceneLoading.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DocumentError.h"
#include "engine/assets/Instantiate.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The worker raises progress to 0.3 after reading; poll raises it to 0.9 when it collects the
// result. The step to 1 comes when the operation ends, well or badly.
constexpr float kProgressRead = 0.3f;
constexpr float kProgressParsed = 0.9f;

/// The classes and field names a document uses exist. Checked before a single load unloads
/// anything, so that the common document errors leave the current scenes standing.
void checkComponents(const std::string& file, const Json& object, const std::string& parentPath) {
    if (!object.is_object()) throw DocumentError(file, parentPath, "children", "an object description must be a JSON object");
    // The path only names the object in error texts: an unnamed child of "Canvas" is reported as
    // "Canvas/GameObject".
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + object.value("name", std::string("GameObject"));
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        for (const Json& component : *components) {
            if (!component.is_object() || !component.contains("type") || !component.at("type").is_string()) continue;
            const std::string typeName = component.at("type").get<std::string>();
            const TypeInfo* type = TypeRegistry::find(typeName);
            if (!type) throw DocumentError(file, path, typeName, "unknown component type '" + typeName + "'");
            if (auto fields = component.find("fields"); fields != component.end() && fields->is_object())
                for (auto it = fields->begin(); it != fields->end(); ++it)
                    if (!type->findField(it.key()))
                        throw DocumentError(file, path, typeName + "." + it.key(), "unknown field");
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const Json& child : *children) checkComponents(file, child, path);
}

void checkDocument(const std::string& file, const Json& document) {
    if (auto objects = document.find("objects"); objects != document.end())
        for (const Json& object : *objects) checkComponents(file, object, "");
}

}  // namespace

std::string_view loadSceneModeName(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "Single" : "Additive"; }

SceneOperation::~SceneOperation() = default;

void SceneOperation::onCompleted(std::function<void(SceneOperation&)> callback) {
    if (!callback) return;
    _completed.push_back(std::move(callback));
    if (_done) _completionDue = true;
}

// Worker and main thread both raise the value. A failed exchange reloads current, so the loop ends
// once the stored value has reached the new one: raising to 0.3 when 0.9 is stored changes
// nothing.
void SceneOperation::raiseProgress(float value) {
    float current = _progress.load();
    while (value > current && !_progress.compare_exchange_weak(current, value)) {
    }
}

SceneLoading::SceneLoading() {
    // The engine owns both this service and its system and ends them together.
    _systemId = Engine::current().addSystem(FramePhase::Input, [this] { poll(); }, kPollOrder);
}

SceneLoading::~SceneLoading() {
    // A worker still reading must finish before the operation it writes to goes away.
    waitForReads();
}

// valid() is false for unloads and for loads whose result was already collected. Waiting leaves
// the document, or the exception from reading it, in the future for advance to take.
void SceneLoading::waitForReads() {
    for (auto& operation : _pending)
        if (operation->_document.valid()) operation->_document.wait();
}

SceneLoading& SceneLoading::current() { return Engine::current().service<SceneLoading>(); }

std::vector<std::string> SceneLoading::sceneNamesInBuild() {
    std::vector<std::string> names;
    const std::filesystem::path folder = AssetDatabase::root() / kScenesFolder;
    std::error_code error;
    const std::string suffix = AssetDatabase::kSceneSuffix;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> SceneLoading::scenePath(const std::string& name) {
    const auto names = sceneNamesInBuild();
    if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
    return std::string(kScenesFolder) + "/" + name + AssetDatabase::kSceneSuffix;
}

int SceneLoading::sceneCount() { return static_cast<int>(World::current().loadedScenes().size()); }

SceneInfo SceneLoading::activeScene() {
    World& world = World::current();
    // Compared against the loaded scenes so that an active scene outside that list, or no loaded
    // scene at all, gives an empty info with handle 0.
    for (Scene* scene : world.loadedScenes())
        if (scene == &world.activeScene()) return SceneInfo::of(*scene);
    return {};
}

SceneOperationHandle SceneLoading::loadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const std::optional<std::string> path = scenePath(name);
    if (!path) {
        Log::error("[SceneLoading::loadSceneAsync] Scene '" + name +
                   "' could not be loaded: the application contains no such scene (no " + kScenesFolder + "/" +
                   name + AssetDatabase::kSceneSuffix + ").");
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->_sceneName = name;
    operation->_path = *path;
    operation->_mode = mode;
    // Reading and parsing only: nothing here touches a scene object.
    SceneOperation* raw = operation.get();
    operation->_document = std::async(std::launch::async, [raw, file = *path] {
        raw->raiseProgress(0.05f);
        auto document = std::make_unique<Json>(readSceneDocument(file));
        raw->raiseProgress(kProgressRead);
        return document;
    });
    _pending.push_back(operation);
    return operation;
}

Scene* SceneLoading::loadScene(const std::string& name, LoadSceneMode mode) {
    const std::optional<std::string> path = scenePath(name);
    if (!path) {
        Log::error("[SceneLoading::loadScene] Scene '" + name + "' could not be loaded: the application contains no such scene.");
        return nullptr;
    }
    SceneOperation operation;
    operation._sceneName = name;
    operation._path = *path;
    operation._mode = mode;
    try {
        // The document is read before activate runs, so a missing or unreadable one throws while
        // the old scenes are still loaded.
        activate(operation, readSceneDocument(*path));
    } catch (const std::exception& e) {
        fail(operation, e.what());
        return nullptr;
    }
    if (operation.failed()) return nullptr;
    return World::current().findScene(operation._scene.name);
}

Scene& SceneLoading::loadSceneOrThrow(const std::string& name, LoadSceneMode mode) {
    const std::optional<std::string> path = scenePath(name);
    if (!path) throw EngineError("the application contains no scene '" + name + "'");
    SceneOperation operation;
    operation._sceneName = name;
    operation._path = *path;
    operation._mode = mode;
    activate(operation, readSceneDocument(*path));
    return *World::current().findScene(operation._scene.name);
}

SceneOperationHandle SceneLoading::unloadSceneAsync(const std::string& name) {
    if (!World::current().findScene(name)) {
        Log::error("[SceneLoading::unloadSceneAsync] Scene '" + name + "' could not be unloaded: it is not loaded.");
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->_sceneName = name;
    operation->_isUnload = true;
    _pending.push_back(operation);
    return operation;
}

bool SceneLoading::setActiveScene(const std::string& name) {
    Scene* scene = World::current().findScene(name);
    if (!scene) {
        Log::error("[SceneLoading::setActiveScene] Scene '" + name + "' is not loaded.");
        return false;
    }
    changeActive(*scene);
    return true;
}

void SceneLoading::changeActive(Scene& scene) { changeActive(scene, activeScene()); }

void SceneLoading::changeActive(Scene& scene, const SceneInfo& previous) {
    World& world = World::current();
    // Handles are compared, not names, so replacing a scene by a fresh load of itself counts as a
    // change. previous is a snapshot because a single load has already unloaded that scene.
    if (previous.handle == scene.handle()) return;
    world.setActiveScene(scene);
    const SceneInfo next = SceneInfo::of(scene);
    forEachListener([&](Listener& l) {
        if (l.activeChanged) l.activeChanged(previous, next);
    });
}

// Each registration fills one of the three callbacks and leaves the others null, which the
// notifications test before calling. Ids count up from 1, so a removed listener's id is not handed
// out again.
int SceneLoading::addSceneLoaded(std::function<void(const SceneInfo&, LoadSceneMode)> listener) {
    _listeners.push_back({_nextListenerId, std::move(listener), nullptr, nullptr});
    return _nextListenerId++;
}

int SceneLoading::addSceneUnloaded(std::function<void(const SceneInfo&)> listener) {
    _listeners.push_back({_nextListenerId, nullptr, std::move(listener), nullptr});
    return _nextListenerId++;
}

int SceneLoading::addActiveSceneChanged(std::function<void(const SceneInfo&, const SceneInfo&)> listener) {
    _listeners.push_back({_nextListenerId, nullptr, nullptr, std::move(listener)});
    return _nextListenerId++;
}

void SceneLoading::removeListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

template <class F>
void SceneLoading::forEachListener(F&& call) {
    // Listeners may add or remove listeners while they are told: walk a copy of the ids.
    std::vector<int> ids;
    for (const Listener& l : _listeners) ids.push_back(l.id);
    // Each id is looked up again because an earlier listener may have removed it: with 1, 2 and 3
    // registered, if 1 removes 2 and adds 4, then 3 is still called, 2 is not, and 4 waits for the
    // next notification.
    for (int id : ids) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == _listeners.end()) continue;
        // The copy keeps the running callback alive if it removes itself or if an add reallocates
        // the vector.
        Listener copy = *it;
        call(copy);
    }
}

void SceneLoading::notifyLoaded(const SceneInfo& scene, LoadSceneMode mode) {
    forEachListener([&](Listener& l) {
        if (l.loaded) l.loaded(scene, mode);
    });
}

void SceneLoading::poll() {
    // Operations finish in the order they were started; callbacks may start new ones.
    std::vector<SceneOperationHandle> due = _pending;
    // The copied handles keep each operation alive after it leaves _pending. One that is still
    // reading or held back is passed over, so it does not block those behind it.
    for (auto& operation : due) {
        if (!operation->_done && !advance(*operation)) continue;
        if (operation->_done) {
            std::erase(_pending, operation);
            operation->_completionDue = true;
        }
    }
    // Callbacks run in a second pass, when every operation in due has had its turn. An operation
    // they start goes into _pending but not into due, so it waits for the next poll.
    for (auto& operation : due) {
        if (!operation->_completionDue) continue;
        // Flag and list are cleared before the calls, so a callback that registers another one or
        // polls again cannot make these run twice.
        operation->_completionDue = false;
        auto callbacks = std::move(operation->_completed);
        operation->_completed.clear();
        for (auto& callback : callbacks) callback(*operation);
    }
}

bool SceneLoading::advance(SceneOperation& operation) {
    if (operation._isUnload) {
        if (Scene* scene = World::current().findScene(operation._sceneName)) unloadNow(*scene);
        else fail(operation, "it is no longer loaded");
        operation._progress = 1.0f;
        operation._done = true;
        return true;
    }
    using namespace std::chrono_literals;
    if (operation._cancelled) {
        // The worker still writes progress through its pointer, so the read must end before the
        // operation can be released; this can hold up the frame for the rest of the read.
        if (operation._document.valid()) operation._document.wait();
        operation._error = "cancelled";
        operation._progress = 1.0f;
        operation._done = true;
        return true;
    }
    if (operation._document.valid()) {
        if (operation._document.wait_for(0s) != std::future_status::ready) return false;
        try {
            // get() empties the future, so this block runs once per load. A load held back stays
            // at 0.9, and later polls come straight to the activation test below.
            operation._documentRead = operation._document.get();
            operation.raiseProgress(kProgressParsed);
        } catch (const std::exception& e) {
            fail(operation, e.what());
            return true;
        }
    }
    if (!operation._allowActivation) return false;
    try {
        activate(operation, operation._documentRead ? *operation._documentRead : Json());
    } catch (const std::exception& e) {
        fail(operation, e.what());
    }
    operation._documentRead.reset();
    return true;
}

void SceneLoading::activate(SceneOperation& operation, const Json& document) {
    // Must come before the unloading below: a misspelled type or field then throws while the
    // replaced scenes still stand.
    checkDocument(operation._path, document);
    World& world = World::current();
    // Taken before the unloading, since afterwards the old active scene can no longer be described
    // to the listeners.
    const SceneInfo previousActive = activeScene();
    std::vector<std::string> replacedPaths;
    if (operation._mode == LoadSceneMode::Single) {
        for (Scene* scene : world.loadedScenes()) {
            replacedPaths.push_back(scene->path());
            unloadNow(*scene);
        }
    }
    Scene* scene = nullptr;
    try {
        scene = &buildScene(operation._path, document);
    } catch (const std::exception& e) {
        // The scenes it replaced are gone already: bring them back so that the game goes on.
        for (const std::string& path : replacedPaths) {
            // A scene without a path has no document to build it from again. The others come back
            // in their authored state, without changes made while running.
            if (path.empty()) continue;
            try {
                buildScene(path, readSceneDocument(path));
            } catch (const std::exception& again) {
                Log::error(std::string("[SceneLoading::activate] The replaced scene could not be restored: ") + again.what());
            }
        }
        throw;
    }
    operation._scene = SceneInfo::of(*scene);
    operation._progress = 1.0f;
    operation._done = true;
    // The active scene changes first, so scene-loaded listeners of a single load already see the
    // new scene as active.
    if (operation._mode == LoadSceneMode::Single) changeActive(*scene, previousActive);
    notifyLoaded(operation._scene, operation._mode);
}

void SceneLoading::unloadNow(Scene& scene) {
    // Copied before the unload, because the scene may no longer exist when the listeners are told.
    const SceneInfo info = SceneInfo::of(scene);
    World::current().unloadScene(scene);
    forEachListener([&](Listener& l) {
        if (l.unloaded) l.unloaded(info);
    });
}

void SceneLoading::fail(SceneOperation& operation, const std::string& reason) {
    // failed() tests only whether _error is non-empty, so the reason must not be an empty string.
    operation._error = reason;
    operation._progress = 1.0f;
    operation._done = true;
    Log::error(std::string(operation._isUnload ? "[SceneLoading::unloadSceneAsync] Unloading" : "[SceneLoading::loadSceneAsync] Loading") +
               " scene '" + operation._sceneName + "' failed: " + reason);
}

}  // namespace engine
