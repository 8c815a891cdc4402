/*
 * Moves the cover's alpha to 1 on the way in and to 0 on the way out, through a tween or, when the
 * duration is 0 or less, on the spot. The base class versions throw, so a subclass that lacks an
 * override fails at the call instead of leaving the scene change waiting for a callback.
 */
#include "app/scenes/SceneTransition.h"

#include <stdexcept>

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace Vexlo {

void SceneTransition::onTransitionIn(engine::Image&, std::function<void()>) {
    throw std::logic_error("[SceneTransition::onTransitionIn] This method must be overrided by the subclass.");
}

void SceneTransition::onTransitionOut(engine::Image&, std::function<void()>) {
    throw std::logic_error("[SceneTransition::onTransitionOut] This method must be overrided by the subclass.");
}

bool SceneTransition::showLoadingBar() const {
    throw std::logic_error("[SceneTransition::showLoadingBar] This method must be overrided by the subclass.");
}

void DefaultTransition::fade(engine::Image& image, float alpha, float duration, std::function<void()> onComplete) {
    // The callback runs here before fade() returns, so callers must have their state ready before
    // they start a transition.
    if (duration <= 0.0f) {
        image.color.a = alpha;
        if (onComplete) onComplete();
        return;
    }
    engine::Tweens::fade(image, alpha, duration).setOnComplete(std::move(onComplete));
}

void DefaultTransition::onTransitionIn(engine::Image& transitionImage, std::function<void()> onTransitionComplete) {
    fade(transitionImage, 1.0f, transitionInDuration(), std::move(onTransitionComplete));
}

void DefaultTransition::onTransitionOut(engine::Image& transitionImage, std::function<void()> onTransitionComplete) {
    fade(transitionImage, 0.0f, transitionOutDuration(), std::move(onTransitionComplete));
}

}  // namespace Vexlo
