/*
 * Drives the cover image and the loading bar through a scene change. transitionIn() enables the
 * cover and lets the transition fade it, then the bar is set up and the caller is told. While
 * `_showLoadingBar` is set, update() adds simulated steps and onSceneLoadingProgress() feeds in
 * real values, both through the ratio in `_fakeLoading`. transitionOut() clears that flag before
 * the cover fades, which stops both sources.
 */
#include "app/scenes/TransitionAgent.h"

#include <algorithm>

#include "engine/base/FloatText.h"
#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Task.h"

namespace Vexlo {

TransitionAgent::TransitionAgent() {
    // This just records the handler; events arrive once onEnable() has subscribed.
    _subscriptions.on(kSceneLoadingProgress, this, &TransitionAgent::onSceneLoadingProgress);
}

void TransitionAgent::awake() {
    if (_transitionImage) _transitionImage->setEnabled(false);
    if (_loadingBar) _loadingBar->setEnabled(false);
    if (_loadingBarBG) _loadingBarBG->setEnabled(false);
}

void TransitionAgent::onEnable() {
    // Registered once (a second subscribe adds nothing); there is no removal on disable.
    _subscriptions.subscribe(*this);
}

void TransitionAgent::onApplicationQuit() {
    Base::onApplicationQuit();
    _subscriptions.unsubscribe();
}

void TransitionAgent::setLoadingWidgetsEnabled(bool enabled) {
    if (_loadingBar) _loadingBar->setEnabled(enabled);
    if (_loadingBarBG) _loadingBarBG->setEnabled(enabled);
    if (_progressText) _progressText->setEnabled(enabled);
}

void TransitionAgent::hideLoadingWidgets() {
    setLoadingWidgetsEnabled(false);
    _showLoadingBar = false;
}

void TransitionAgent::transitionIn(const SceneTransitionPtr& transition, std::function<void()> onTransitionComplete) {
    _fakeLoading._lastTime = 0.0f;
    _fakeLoading._waitForSec = 0.0f;
    if (!_transitionImage) {
        engine::Log::error("[TransitionAgent::transitionIn] The transition image is not set; the screen is not covered.");
        if (onTransitionComplete) onTransitionComplete();
        return;
    }
    // Enabled before the transition runs, since a disabled image would not show the fade.
    _transitionImage->setEnabled(true);
    // A transition that raises leaves no cover behind; its error goes on to the caller.
    try {
        runTransitionIn(transition, std::move(onTransitionComplete));
    } catch (...) {
        liftCover();
        throw;
    }
}

void TransitionAgent::runTransitionIn(const SceneTransitionPtr& transition, std::function<void()> onTransitionComplete) {
    engine::Ref<TransitionAgent> self(this);
    // The callback holds the transition by shared pointer, so it is still there to be asked about
    // the bar and the wait when a fade ends later. If the agent is gone by then, the completion is
    // not passed on.
    transition->onTransitionIn(*_transitionImage, [self, transition, done = std::move(onTransitionComplete)]() mutable {
        if (!self) return;
        TransitionAgent& agent = *self;
        agent._showLoadingBar = transition->showLoadingBar();
        if (agent._showLoadingBar) {
            if (agent._loadingBar) agent._loadingBar->setFillAmount(0.0f);
            agent.setLoadingWidgetsEnabled(true);
            // The ratio starts from the bar's own fill, so the two agree. The new object has no
            // wait pending, so the first update() can step at once.
            agent._fakeLoading = FakeLoading(agent._loadingBar ? agent._loadingBar->fillAmount() : 0.0f);
        } else {
            agent.hideLoadingWidgets();
        }
        const float wait = transition->waitForSecAfterTransitionIn();
        if (wait > 0.0f) engine::startTask(agent, agent.waitThenComplete(wait, std::move(done)));
        else if (done) done();
    });
}

// The callback is taken by value so that the suspended task owns it; the function object it came
// from may be gone when the wait ends.
engine::Task TransitionAgent::waitThenComplete(float seconds, std::function<void()> onTransitionComplete) {
    co_await engine::seconds(seconds);
    if (onTransitionComplete) onTransitionComplete();
}

void TransitionAgent::transitionOut(const SceneTransitionPtr& transition, std::function<void()> onTransitionComplete) {
    hideLoadingWidgets();
    if (!_transitionImage) {
        if (onTransitionComplete) onTransitionComplete();
        return;
    }
    engine::Ref<TransitionAgent> self(this);
    try {
        transition->onTransitionOut(*_transitionImage, [self, done = std::move(onTransitionComplete)] {
            // The cover is switched off before the caller is told. The completion runs even if the
            // agent is gone, so the caller is not left waiting.
            if (self && self->_transitionImage) self->_transitionImage->setEnabled(false);
            if (done) done();
        });
    } catch (...) {
        liftCover();
        throw;
    }
}

void TransitionAgent::liftCover() {
    hideLoadingWidgets();
    if (_transitionImage) _transitionImage->setEnabled(false);
}

void TransitionAgent::update() {
    if (!_showLoadingBar || !_fakeLoading.isReady()) return;
    // The ratio may pass 1 while the bar may not: 0.99 plus 0.02 gives a ratio of 1.01 and a fill
    // of 1. Taking the larger of ratio and current fill keeps the bar from moving back.
    _fakeLoading._currentRatio += _fakeLoading._getRandomRatio();
    if (_loadingBar)
        _loadingBar->setFillAmount(std::min(1.0f, std::max(_fakeLoading._currentRatio, _loadingBar->fillAmount())));
}

void TransitionAgent::onSceneLoadingProgress(engine::Object*, Event<float>& e) {
    if (!_showLoadingBar) return;
    engine::Log::info("[TransitionAgent::onSceneLoadingProgress] e.data: " + engine::formatFloat(e.data()));
    // From one half on the real load is nearly over: show it as finished, to later handlers too.
    if (e.data() >= 0.5f) e.setData(1.0f);
    const float value = e.data();
    // Real progress counts when it is ahead of the simulation: with a ratio of 0.3, an event of
    // 0.2 changes nothing, 0.4 moves the bar to 0.4, and 0.5 has become 1 and fills it.
    if (value > _fakeLoading._currentRatio) {
        if (_loadingBar) _loadingBar->setFillAmount(value);
        _fakeLoading._currentRatio = value;
    }
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::TransitionAgent)
