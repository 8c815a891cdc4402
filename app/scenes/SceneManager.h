#pragma once
// The one place through which the application changes scenes: single loads behind the
// transition agent's cover and loading bar (one at a time), and additive scenes on top.
// Progress reaches listeners as "SceneLoadingProgress" (global, float), completion as
// "SceneLoadingComplete" (local to the manager's object, the load handle).
//
// Persistent: it keeps the singleton base's creation step and survives scene loads; its
// progress task runs on its own object and so outlives the scene it replaces.

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneTransition.h"
#include "app/scenes/TransitionAgent.h"
#include "core/Event.h"
#include "core/SingletonDontDestroy.h"
#include "engine/assets/SceneLoading.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Task.h"

namespace Vexlo {

struct ActiveScene {
    std::string sceneName;
    SceneTransitionPtr transition;
};

class SceneManager : public SingletonDontDestroy<SceneManager> {
    using Base = SingletonDontDestroy<SceneManager>;

public:
    static inline const std::string kSceneLoadingComplete = "SceneLoadingComplete";
    static inline const std::string kFirstSceneName = "Main";

    void start() override;
    void onEnable() override;
    void onDisable() override;

    /// Kills every running tween without completing it, then loads `sceneName` behind a new
    /// default transition. Every load is asynchronous whatever `loadAsync` says.
    void pushScene(const std::string& sceneName, bool loadAsync = true);
    /// Loads `sceneName` behind `transition`; no tweens are killed.
    void pushScene(const std::string& sceneName, const SceneTransitionPtr& transition, bool loadAsync = true);
    void addScene(const std::string& sceneName) { loadAdditiveScene(sceneName, true); }
    /// The empty name unloads the most recently added scene. std::out_of_range for a name that
    /// was not added (or the empty name with none added); nothing is unloaded then.
    void unloadAdditiveScene(const std::string& sceneName);

    void onSceneLoadingComplete(engine::Object* sender, Event<engine::SceneOperationHandle>& e);

    [[nodiscard]] const ActiveScene& currentScene() const { return _currentScene; }
    [[nodiscard]] const ActiveScene& prevScene() const { return _prevScene; }
    [[nodiscard]] bool isLoading() const { return static_cast<bool>(_sceneOperation); }
    [[nodiscard]] const std::vector<std::string>& loadedAdditiveScenes() const { return _loadedAdditiveScenes; }
    /// Seconds the latest single load took (the start time while it runs).
    [[nodiscard]] float sceneTotalLoadTime() const { return _sceneTotalLoadTime; }
    [[nodiscard]] TransitionAgent* transitionAgent() const { return _transitionAgent.get(); }
    void setTransitionAgent(TransitionAgent* agent) { _transitionAgent = agent; }

private:
    void initialSceneOperations();
    void loadSceneAsync(const std::string& sceneName, const SceneTransitionPtr& transition);
    void loadAdditiveScene(const std::string& sceneName, bool allowSceneActivation);
    void destroyAdditiveScenes();
    engine::Task checkSceneLoading();
    void onCovered();
    void onUncovered();

    void onSceneLoaded(const engine::SceneInfo& scene, engine::LoadSceneMode mode);
    void onSceneUnloaded(const engine::SceneInfo& scene);
    void onActiveSceneChanged(const engine::SceneInfo& current, const engine::SceneInfo& next);

    engine::Ref<TransitionAgent> _transitionAgent;
    engine::SceneOperationHandle _sceneOperation;
    ActiveScene _currentScene;
    ActiveScene _prevScene;
    float _sceneTotalLoadTime = 0.0f;
    std::vector<std::string> _loadedAdditiveScenes;
    int _sceneCount = 0;
    int _sceneCountInBuildSettings = 0;
    std::vector<int> _platformListeners;

public:
    ENGINE_REFLECT(SceneManager, "Vexlo.SceneManager", Base, _transitionAgent)
};

}  // namespace Vexlo
