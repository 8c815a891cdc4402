/*
 * Runs one single-scene load at a time as a chain of callbacks: start the load with activation
 * held back, cover the screen, allow activation, poll the progress, announce completion and
 * uncover. loadSceneAsync() begins the chain, and each later step is started by the one before it.
 * The handle in `_sceneOperation` is the lock for the whole chain: while it is set, from the
 * accepted request until the cover is gone, another single load is refused. Additive scenes do not
 * take this lock and are tracked by name in a list of their own.
 */
#include "app/scenes/SceneManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "core/VexloExtensions.h"
#include "engine/base/FloatText.h"
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"

namespace Vexlo {

namespace {
// Adding and removing the completion listener both build their handler here, so both name the same
// manager and method.
EventHandler<engine::SceneOperationHandle> completeHandler(SceneManager* manager) {
    return EventHandler<engine::SceneOperationHandle>(manager, &SceneManager::onSceneLoadingComplete);
}
}  // namespace

void SceneManager::start() { initialSceneOperations(); }

void SceneManager::initialSceneOperations() {
    // No load has run yet, so the current scene is seeded by name; the first load then copies this
    // entry to `_prevScene`.
    _currentScene = {kFirstSceneName, DefaultTransition::defaultTransition()};
    _sceneCount = engine::SceneLoading::sceneCount();
    _sceneCountInBuildSettings = engine::SceneLoading::sceneCountInBuildSettings();
    engine::Log::info("[SceneManager::initialSceneOperations] Scene count: " + std::to_string(_sceneCount) +
                      ", Scene count in BuildSettings: " + std::to_string(_sceneCountInBuildSettings));
}

void SceneManager::onEnable() {
    auto& loading = engine::SceneLoading::current();
    // The callbacks hold this reference and test it before use, so an event that comes after the
    // manager is gone does nothing.
    engine::Ref<SceneManager> self(this);
    // The returned ids are kept because onDisable() needs them to remove these listeners;
    // otherwise enabling again would register a second set.
    _platformListeners.push_back(loading.addSceneLoaded([self](const engine::SceneInfo& scene, engine::LoadSceneMode mode) {
        if (self) self->onSceneLoaded(scene, mode);
    }));
    _platformListeners.push_back(loading.addSceneUnloaded([self](const engine::SceneInfo& scene) {
        if (self) self->onSceneUnloaded(scene);
    }));
    _platformListeners.push_back(
        loading.addActiveSceneChanged([self](const engine::SceneInfo& current, const engine::SceneInfo& next) {
            if (self) self->onActiveSceneChanged(current, next);
        }));
}

void SceneManager::onDisable() {
    // Both lookups are tested for null, so disabling without a running engine or loading service
    // just drops the ids.
    if (auto* engine = engine::Engine::currentOrNull())
        if (auto* loading = engine->findService<engine::SceneLoading>())
            for (int id : _platformListeners) loading->removeListener(id);
    _platformListeners.clear();
}

void SceneManager::pushScene(const std::string& sceneName, bool) {
    // A request while a load runs is refused below; its tweens (a fading cover) must go on.
    if (!_sceneOperation) engine::TweenManager::current().killAll(false);
    loadSceneAsync(sceneName, DefaultTransition::defaultTransition());
}

void SceneManager::pushScene(const std::string& sceneName, const SceneTransitionPtr& transition, bool) {
    // A null transition is replaced here because the agent calls through the pointer without
    // testing it.
    loadSceneAsync(sceneName, transition ? transition : DefaultTransition::defaultTransition());
}

void SceneManager::destroyAdditiveScenes() {
    auto& loading = engine::SceneLoading::current();
    // The unloads are started but not awaited; a name leaves the list as soon as its unload has
    // been requested.
    for (const std::string& name : _loadedAdditiveScenes) (void)loading.unloadSceneAsync(name);
    _loadedAdditiveScenes.clear();
}

void SceneManager::loadSceneAsync(const std::string& sceneName, const SceneTransitionPtr& transition) {
    destroyAdditiveScenes();
    if (_sceneOperation) {
        engine::Log::info(
            "[SceneManager::loadSceneAsync] There is an active scene operation. Cannot execute operations concurrently.");
        return;
    }
    // Holds the start time until onSceneLoadingComplete() turns it into a duration: a start at
    // 12.0 and an end at 14.5 give 2.5 seconds.
    _sceneTotalLoadTime = engine::Time::realtimeSinceStartup();
    _prevScene = _currentScene;
    _currentScene = {sceneName, transition};

    engine::SceneOperationHandle operation = engine::SceneLoading::current().loadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    if (!operation) return;  // the loader has said why; nothing is covered
    // Keeps the new scene from appearing before the cover is up; onCovered() lifts the hold.
    operation->setAllowSceneActivation(false);
    // Must be stored before the transition starts: one with a duration of 0 can call onCovered()
    // from inside transitionIn(), and onCovered() does nothing while no operation is set.
    _sceneOperation = operation;

    if (!_transitionAgent) {
        engine::Log::warning("[SceneManager::loadSceneAsync] No transition agent is set; the scene changes uncovered.");
        onCovered();
        return;
    }
    engine::Ref<SceneManager> self(this);
    try {
        _transitionAgent->transitionIn(transition, [self] {
            if (self) self->onCovered();
        });
    } catch (...) {
        // The change does not proceed; the next request must not be refused because of it.
        operation->cancel();
        _sceneOperation = nullptr;
        throw;
    }
}

void SceneManager::onCovered() {
    if (!_sceneOperation) return;
    _sceneOperation->setAllowSceneActivation(true);
    // The listener must be in place before the polling task starts, since that task dispatches the
    // completion event.
    VexloExtensions::addListener<engine::SceneOperationHandle>(*this, kSceneLoadingComplete, completeHandler(this));
    engine::startTask(*this, checkSceneLoading());
}

engine::Task SceneManager::checkSceneLoading() {
    // The local copy lets the task keep reporting on the load it began with, whatever happens to
    // the member while it is suspended.
    const engine::SceneOperationHandle operation = _sceneOperation;
    float currentProgress = 0.0f;
    bool shouldContinue = true;
    // Each round sends the last known value, waits 0.1 seconds, samples the load and waits for the
    // next frame. The first round sends 0; if the sample then reads 0.4, the second sends 0.4. The
    // value read in the last round is not sent from here: onSceneLoadingComplete() sends the final
    // 1.0.
    while (shouldContinue) {
        Event<float> progress(TransitionAgent::kSceneLoadingProgress, currentProgress);
        VexloExtensions::dispatchEvent<float>(engine::Ref<engine::Component>(this), progress);
        co_await engine::seconds(0.1f);
        if (operation->progress() >= 1.0f && operation->isDone()) shouldContinue = false;
        // FLT_MIN is the smallest positive normal float, so practically any change counts and an
        // unchanged value is not logged again.
        if (std::fabs(operation->progress() - currentProgress) > FLT_MIN) {
            engine::Log::info("[SceneManager::sceneLoading] Loading progess: " + engine::formatFloat(operation->progress() * 100.0f) + "%");
            currentProgress = operation->progress();
        }
        co_await engine::nextFrame();
    }
    Event<engine::SceneOperationHandle> complete(kSceneLoadingComplete, operation);
    VexloExtensions::dispatchEvent<engine::SceneOperationHandle>(engine::Ref<engine::Component>(this), complete, true);
}

void SceneManager::onSceneLoadingComplete(engine::Object*, Event<engine::SceneOperationHandle>& e) {
    _sceneTotalLoadTime = engine::Time::realtimeSinceStartup() - _sceneTotalLoadTime;
    // Sent before transitionOut(), which switches the loading bar off; from then on the agent
    // ignores progress events.
    Event<float> finished(TransitionAgent::kSceneLoadingProgress, 1.0f);
    VexloExtensions::dispatchEvent<float>(engine::Ref<engine::Component>(this), finished);
    engine::Log::info("[SceneManager::onSceneLoadingComplete] Scenename: " + _currentScene.sceneName +
                      " Load Cost: " + engine::formatFloat(_sceneTotalLoadTime) + "sec. ");
    const bool failed = e.data() && e.data()->failed();
    engine::Analytics::record("scene_change", {{"scene", _currentScene.sceneName}, {"seconds", _sceneTotalLoadTime}, {"failed", failed}});

    // Removed before the uncovering can end, because the next load adds its own listener in
    // onCovered().
    VexloExtensions::removeListener<engine::SceneOperationHandle>(*this, kSceneLoadingComplete, completeHandler(this));
    if (!_transitionAgent) {
        onUncovered();
        return;
    }
    engine::Ref<SceneManager> self(this);
    try {
        _transitionAgent->transitionOut(_currentScene.transition, [self] {
            if (self) self->onUncovered();
        });
    } catch (const std::exception& error) {
        // The agent has lifted the cover; the next request must not be refused because of it.
        engine::Log::error(std::string("[SceneManager::onSceneLoadingComplete] ") + error.what());
        onUncovered();
    }
}

// Releases the lock, so isLoading() turns false. With an agent this normally follows the fade-out,
// so a request made while the cover is still fading is refused too.
void SceneManager::onUncovered() { _sceneOperation = nullptr; }

void SceneManager::loadAdditiveScene(const std::string& sceneName, bool) {
    if (std::find(_loadedAdditiveScenes.begin(), _loadedAdditiveScenes.end(), sceneName) != _loadedAdditiveScenes.end()) {
        engine::Log::info("[SceneManager::loadAdditiveScene] Scene: " + sceneName + " already loaded.");
        return;
    }
    engine::SceneOperationHandle operation =
        engine::SceneLoading::current().loadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    if (!operation) return;  // unknown scene: logged by the loader, and not listed as loaded
    // A scene added this way becomes the active one once it has loaded; after a failed load the
    // active scene is left alone.
    operation->onCompleted([](engine::SceneOperation& done) {
        if (!done.failed()) (void)engine::SceneLoading::current().setActiveScene(done.scene().name);
    });
    // Listed when the load is accepted, not when it finishes, so a second request for the same
    // name in the meantime is ignored.
    _loadedAdditiveScenes.push_back(sceneName);
}

void SceneManager::unloadAdditiveScene(const std::string& sceneName) {
    // A copy is needed because the argument may refer to an element of the list itself, which
    // erasing would invalidate before the unload call uses it.
    std::string name = sceneName;
    if (name.empty()) {
        if (_loadedAdditiveScenes.empty())
            throw std::out_of_range("[SceneManager::unloadAdditiveScene] No additive scene is loaded.");
        // The newest entry is at the back: after adding A and then B, the empty name unloads B and
        // keeps A.
        name = _loadedAdditiveScenes.back();
        _loadedAdditiveScenes.pop_back();
    } else {
        auto it = std::find(_loadedAdditiveScenes.begin(), _loadedAdditiveScenes.end(), name);
        if (it == _loadedAdditiveScenes.end())
            throw std::out_of_range("[SceneManager::unloadAdditiveScene] Scene: " + name + " is not an additive scene.");
        _loadedAdditiveScenes.erase(it);
    }
    (void)engine::SceneLoading::current().unloadSceneAsync(name);
}

void SceneManager::onSceneLoaded(const engine::SceneInfo& scene, engine::LoadSceneMode mode) {
    engine::Log::info("[SceneManager::OnSceneLoaded] " + scene.name + ", Mode: " + std::string(engine::loadSceneModeName(mode)));
}

void SceneManager::onSceneUnloaded(const engine::SceneInfo& scene) {
    engine::Log::info("[SceneManager::OnSceneLoaded] " + scene.name);
}

void SceneManager::onActiveSceneChanged(const engine::SceneInfo& current, const engine::SceneInfo& next) {
    engine::Log::info("[SceneManager::onActiveSceneChanged] Current: " + current.name + ", Next: " + next.name);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::SceneManager)
