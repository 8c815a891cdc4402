#pragma once
// Loading scenes by name while frames go on: single loads (the new scene replaces every loaded
// scene) and additive loads (it joins them), unloading, the active scene and the notifications
// that go with them.
//
// The scenes the application contains are the "*.scene.json" documents of the assets folder's
// "scenes/" folder, known by their file name without the suffix ("scenes/Main.scene.json" is
// "Main"). An asynchronous load reads and parses its document on a worker thread; everything that
// touches scene objects (building the scene, unloading, notifications, callbacks) happens on the
// main thread in the Input phase of a later frame (order kPollOrder).
//
// A load whose document is missing or has an error logs a line naming the file and what failed,
// ends as done and failed, and leaves the loaded scenes as they were.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldBasics.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// "Single" or "Additive".
std::string_view loadSceneModeName(LoadSceneMode mode);

/// What notifications and events carry of a scene: it may be gone by the time they are read.
struct SceneInfo {
    std::string name;
    std::string path;
    /// Unique per loaded scene for the whole run (Scene::handle); 0 for none.
    int handle = 0;
    static SceneInfo of(const Scene& scene) { return {scene.name(), scene.path(), scene.handle()}; }
};

/// The handle of one asynchronous load or unload. Shared between its caller and the loader.
class SceneOperation {
public:
    SceneOperation() = default;
    ~SceneOperation();
    SceneOperation(const SceneOperation&) = delete;
    SceneOperation& operator=(const SceneOperation&) = delete;

    /// 0 to 1 and never lower than before. A load held back from activation waits at 0.9.
    [[nodiscard]] float progress() const { return _progress.load(); }
    [[nodiscard]] bool isDone() const { return _done; }
    /// True when the load or unload did not happen (see error()); it is then done as well.
    [[nodiscard]] bool failed() const { return !_error.empty(); }
    [[nodiscard]] const std::string& error() const { return _error; }
    [[nodiscard]] const std::string& sceneName() const { return _sceneName; }
    [[nodiscard]] LoadSceneMode mode() const { return _mode; }
    /// The loaded scene once done; none for unloads and failures.
    [[nodiscard]] const SceneInfo& scene() const { return _scene; }

    /// While false, a load that has read its document waits (progress 0.9) and builds nothing.
    [[nodiscard]] bool allowSceneActivation() const { return _allowActivation; }
    void setAllowSceneActivation(bool allow) { _allowActivation = allow; }

    /// Drops a load that has not been activated: it ends as failed ("cancelled") at the next
    /// poll without building anything. Does nothing once done.
    void cancel() {
        if (!_done) _cancelled = true;
    }

    /// Called once on the main thread when the operation is done (failed or not), after the
    /// scene-loaded notification; at the next poll when it is done already.
    void onCompleted(std::function<void(SceneOperation&)> callback);

private:
    friend class SceneLoading;
    void raiseProgress(float value);

    std::string _sceneName;
    std::string _path;
    LoadSceneMode _mode = LoadSceneMode::Single;
    bool _isUnload = false;
    bool _allowActivation = true;
    bool _done = false;
    std::string _error;
    SceneInfo _scene;
    std::atomic<float> _progress{0.0f};
    // By pointer, so includers need not see the JSON type.
    std::future<std::unique_ptr<Json>> _document;
    std::unique_ptr<Json> _documentRead;  // kept while activation is held back
    std::vector<std::function<void(SceneOperation&)>> _completed;
    bool _completionDue = false;
    bool _cancelled = false;
};

using SceneOperationHandle = std::shared_ptr<SceneOperation>;

/// The scene loader of the running engine (a per-engine service).
class SceneLoading {
public:
    /// Order of the loader's system in the Input phase: after input polling, before the UI.
    static constexpr int kPollOrder = -50;
    static constexpr const char* kScenesFolder = "scenes";

    SceneLoading();
    ~SceneLoading();
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    static SceneLoading& current();

    /// Names of the scenes the application contains, sorted.
    [[nodiscard]] static std::vector<std::string> sceneNamesInBuild();
    [[nodiscard]] static int sceneCountInBuildSettings() { return static_cast<int>(sceneNamesInBuild().size()); }
    /// "scenes/<name>.scene.json" when the application contains the scene.
    [[nodiscard]] static std::optional<std::string> scenePath(const std::string& name);
    /// Loaded scenes, the persistent area not counted.
    [[nodiscard]] static int sceneCount();

    /// Starts a load. A name the application does not contain starts nothing: logged as an
    /// error, null returned.
    SceneOperationHandle loadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at once; null (with the failure logged) when the scene is unknown or bad.
    Scene* loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// The same, for callers that report a failure themselves: DocumentError (or EngineError for
    /// an unknown scene) instead of a log line.
    Scene& loadSceneOrThrow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads the loaded scene of that name at the next poll. Null (logged) when none is loaded.
    SceneOperationHandle unloadSceneAsync(const std::string& name);
    /// Makes a loaded scene the active one and tells the active-scene listeners; false (logged)
    /// when no scene of that name is loaded.
    bool setActiveScene(const std::string& name);
    [[nodiscard]] static SceneInfo activeScene();
    /// Loads and unloads that have not finished.
    [[nodiscard]] size_t pendingCount() const { return _pending.size(); }

    // Notifications, on the main thread. Each add returns an id for removeListener.
    int addSceneLoaded(std::function<void(const SceneInfo&, LoadSceneMode)> listener);
    int addSceneUnloaded(std::function<void(const SceneInfo&)> listener);
    /// (previous active scene, new active scene).
    int addActiveSceneChanged(std::function<void(const SceneInfo&, const SceneInfo&)> listener);
    void removeListener(int id);

    /// Blocks until every started document read has finished (tests, benchmarks, shutdown), so
    /// the next poll sees them all read.
    void waitForReads();

    /// The frame's work: finishes reads that are ready and activates loads that may activate.
    void poll();

private:
    struct Listener {
        int id;
        std::function<void(const SceneInfo&, LoadSceneMode)> loaded;
        std::function<void(const SceneInfo&)> unloaded;
        std::function<void(const SceneInfo&, const SceneInfo&)> activeChanged;
    };
    bool advance(SceneOperation& operation);
    void activate(SceneOperation& operation, const Json& document);
    Scene* build(SceneOperation& operation, const Json& document);
    void unloadNow(Scene& scene);
    void changeActive(Scene& scene);
    void changeActive(Scene& scene, const SceneInfo& previous);
    void fail(SceneOperation& operation, const std::string& reason);
    void notifyLoaded(const SceneInfo& scene, LoadSceneMode mode);
    template <class F>
    void forEachListener(F&& call);

    std::vector<SceneOperationHandle> _pending;
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
    int _systemId = 0;
};

}  // namespace engine
