#pragma once
// Brings the application up: starts the analytics service and sets 60 frames per second when it
// is created, then, before its first frame, switches vertical sync off and runs the set-up steps
// in a fixed order. It forwards the platform's scene-loaded notification as "SceneLoaded"
// (global, the scene as data), records each load with the analytics service, and logs pause and
// focus changes. A game subclasses it to fill the
// set-up steps.

#include <string>

#include "core/SingletonDontDestroy.h"
#include "engine/assets/SceneLoading.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

class ApplicationInitializer : public SingletonDontDestroy<ApplicationInitializer> {
    using Base = SingletonDontDestroy<ApplicationInitializer>;

public:
    static inline const std::string kSceneLoaded = "SceneLoaded";
    static constexpr int kTargetFrameRate = 60;

    void awake() override;
    void start() override { applicationDidStart(); }
    void onEnable() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    /// The game view was hidden (false) or shown again (true): time stops or runs again.
    void onGameViewVisibilityChanged(bool shown);

protected:
    // The set-up steps, in the order they run; each does nothing here.
    virtual void setLanguage() {}
    virtual void setConfigData() {}
    virtual void updateGameData() {}
    virtual void setDatabaseOperations() {}

private:
    void applicationDidStart();
    void OnSceneLoaded(const engine::SceneInfo& scene, engine::LoadSceneMode mode);
    int _sceneLoadedListener = 0;

public:
    ENGINE_REFLECT(ApplicationInitializer, "Vexlo.ApplicationInitializer", Base)
};

}  // namespace Vexlo
