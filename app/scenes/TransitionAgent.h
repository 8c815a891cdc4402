#pragma once
// Covers the screen for a scene change, shows a loading bar while it is covered and uncovers it
// again. The bar moves by a simulated progress every frame and jumps forward with the real one
// ("SceneLoadingProgress"); it never moves back.
//
// Its creation step replaces the singleton base's: the agent registers nothing and does not move
// itself to the persistent area. It lives on (a child of) the scene manager's persistent object,
// so it outlives the scene it hides.

#include <functional>

#include "app/scenes/FakeLoading.h"
#include "app/scenes/SceneTransition.h"
#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "core/SingletonDontDestroy.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Vexlo {

class TransitionAgent : public SingletonDontDestroy<TransitionAgent> {
    using Base = SingletonDontDestroy<TransitionAgent>;

public:
    static inline const std::string kSceneLoadingProgress = "SceneLoadingProgress";

    TransitionAgent();
    /// Disables the cover, the bar and its background.
    void awake() override;
    void onEnable() override;
    void update() override;
    void onApplicationQuit() override;

    /// Covers the screen; `onTransitionComplete` runs once when covered and after the
    /// transition's wait. An error the transition raises reaches the caller.
    void transitionIn(const SceneTransitionPtr& transition, std::function<void()> onTransitionComplete);
    /// Hides the bar, then uncovers the screen; `onTransitionComplete` runs once when uncovered.
    void transitionOut(const SceneTransitionPtr& transition, std::function<void()> onTransitionComplete);

    void onSceneLoadingProgress(engine::Object* sender, Event<float>& e);

    [[nodiscard]] bool isShowingLoadingBar() const { return _showLoadingBar; }
    [[nodiscard]] const FakeLoading& fakeLoading() const { return _fakeLoading; }

private:
    void hideLoadingWidgets();
    void runTransitionIn(const SceneTransitionPtr& transition, std::function<void()> onTransitionComplete);
    /// After a transition raised: the cover and the bar go at once.
    void liftCover();
    void setLoadingWidgetsEnabled(bool enabled);
    engine::Task waitThenComplete(float seconds, std::function<void()> onTransitionComplete);

    engine::Ref<engine::Image> _transitionImage;
    engine::Ref<engine::Image> _loadingBar;
    engine::Ref<engine::Image> _loadingBarBG;
    engine::Ref<engine::Text> _progressText;
    bool _showLoadingBar = false;
    FakeLoading _fakeLoading;
    // Subscribed when first enabled and kept until the application quits.
    EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(TransitionAgent, "Vexlo.TransitionAgent", Base, _transitionImage, _loadingBar, _loadingBarBG,
                   _progressText)
};

}  // namespace Vexlo
