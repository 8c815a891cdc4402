/*
 * Drives start-up in two stages and then reacts to scene, focus, visibility and quit
 * notifications. The awake stage starts analytics; the start stage runs the virtual set-up steps,
 * which subclasses override. The scene listener lives from enable to disable, and its id is the
 * only state kept here. Two of the steps run again later, on focus and on quit.
 */
#include "app/startup/ApplicationInitializer.h"

#include "core/VexloExtensions.h"
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/QualitySettings.h"
#include "engine/runtime/Time.h"

namespace Vexlo {

void ApplicationInitializer::awake() {
    Base::awake();
    // The base call has to come first: without this return a duplicate would start analytics a
    // second time.
    if (!isAlive()) return;  // a duplicate, destroyed by the base
    engine::Analytics::start();
    engine::Application::setTargetFrameRate(kTargetFrameRate);
}

void ApplicationInitializer::applicationDidStart() {
    engine::Log::info("[ApplicationInitializer::applicationDidStart]");
    engine::QualitySettings::setVSyncCount(0);
    // Replaces any rate set since awake, so a lower one has to be applied after this point to
    // last.
    engine::Application::setTargetFrameRate(kTargetFrameRate);
    setLanguage();
    setConfigData();
    updateGameData();
    setDatabaseOperations();
}

void ApplicationInitializer::onEnable() {
    engine::Ref<ApplicationInitializer> self(this);
    _sceneLoadedListener = engine::SceneLoading::current().addSceneLoaded(
        [self](const engine::SceneInfo& scene, engine::LoadSceneMode mode) {
            // The reference is tested on each call, so a notification that outlives the component
            // does nothing.
            if (self) self->OnSceneLoaded(scene, mode);
        });
}

void ApplicationInitializer::onDisable() {
    // Both lookups may yield null, in which case there is no list to leave.
    if (auto* engine = engine::Engine::currentOrNull())
        if (auto* loading = engine->findService<engine::SceneLoading>()) loading->removeListener(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

void ApplicationInitializer::OnSceneLoaded(const engine::SceneInfo& scene, engine::LoadSceneMode mode) {
    engine::Log::info("Loaded scene: " + scene.name + " mode: " + std::string(engine::loadSceneModeName(mode)));
    engine::Analytics::record("scene_loaded", {{"scene", scene.name}, {"mode", std::string(engine::loadSceneModeName(mode))}});
    Event<engine::SceneInfo> e(kSceneLoaded, scene);
    // The event carries the scene alone; the load mode goes just to the log and analytics.
    VexloExtensions::dispatchEvent<engine::SceneInfo>(engine::Ref<engine::Component>(this), e);
}

void ApplicationInitializer::onApplicationFocus(bool focused) {
    if (!focused) return;
    engine::Log::info("[ApplicationInitializer::OnApplicationFocus]");
    // Runs at start and on each focus gain, so an override must bear repeated calls.
    updateGameData();
}

void ApplicationInitializer::onApplicationPause(bool paused) {
    engine::Log::info(std::string("[ApplicationInitializer::OnApplicationPause] pause: ") + (paused ? "True" : "False"));
}

void ApplicationInitializer::onApplicationQuit() {
    Base::onApplicationQuit();
    // The same step has already run at start, so an override must cope with both moments.
    setDatabaseOperations();
}

void ApplicationInitializer::onGameViewVisibilityChanged(bool shown) { engine::Time::setTimeScale(shown ? 1.0f : 0.0f); }

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::ApplicationInitializer)
