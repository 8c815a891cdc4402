/*
 * Drives an engine Animator by name or hash and remembers the latest animation, trigger, speed and
 * offset requested. Most calls do nothing more when there is no animator. Pausing and resuming
 * work through the animator's enabled flag, which the component's own enabling and disabling also
 * switch.
 */
#include "util/animator/AnimatorComponent.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

namespace {
constexpr const char* kInactivePrefix = "[AnimatorComponent::checkActiveInHierarchy] '";
constexpr const char* kInactiveSuffix = "' is inactive in the hierarchy.";
constexpr int kNoTrigger = -1;
}  // namespace

// Only logs, and the caller carries on. It uses _animator unchecked, so callers test it for null
// first.
void AnimatorComponent::checkActiveInHierarchy() const {
    const engine::SceneObject& owner = _animator->sceneObject();
    if (!owner.activeInHierarchy()) engine::Log::info(kInactivePrefix + owner.name() + kInactiveSuffix);
}

void AnimatorComponent::playAnimation(std::string_view animationName) {
    playAnimation(engine::Animator::stringToHash(animationName));
}

void AnimatorComponent::playAnimation(int animationHash) {
    // Stored before the null check, so resetAnimation can later play an animation that was
    // requested without an animator.
    _currentAnimationHash = animationHash;
    if (!_animator) return;
    // pauseAnimation may have disabled the animator, so it is enabled before playing.
    _animator->setEnabled(true);
    _animator->play(animationHash);
}

void AnimatorComponent::playBlendingAnimation(std::string_view animationName, float normalizedTransitionDuration,
                                              int layer, float normalizedTimeOffset, float normalizedTransitionTime) {
    _currentAnimationHash = engine::Animator::stringToHash(animationName);
    if (!_animator) return;
    _animator->setEnabled(true);
    _animator->crossFade(_currentAnimationHash, normalizedTransitionDuration, layer, normalizedTimeOffset,
                         normalizedTransitionTime);
}

void AnimatorComponent::pauseAnimation() {
    if (_animator) _animator->setEnabled(false);
}

void AnimatorComponent::resumeAnimation() {
    if (_animator) _animator->setEnabled(true);
}

void AnimatorComponent::resetAnimation() {
    if (!_animator) return;
    checkActiveInHierarchy();
    _animator->setEnabled(true);
    // Passes the layer and 0.0f explicitly, where playAnimation leaves both to the defaults.
    _animator->play(_currentAnimationHash, kAllLayers, 0.0f);
}

void AnimatorComponent::stopAnimation() {
    // The reset must come first: it enables the animator, so pausing before it would leave the
    // animation running.
    resetAnimation();
    pauseAnimation();
}

void AnimatorComponent::changeSpeedMultiplier(float value) {
    // Kept even without an animator, though nothing here applies it later.
    _animationSpeed = value;
    if (!_animator) return;
    checkActiveInHierarchy();
    _animator->setFloat(kSpeedMultiplier, value);
}

void AnimatorComponent::changeOffset(float value) {
    _cycleOffset = value;
    if (!_animator) return;
    checkActiveInHierarchy();
    _animator->setFloat(kCycleOffset, value);
}

void AnimatorComponent::changeParameter(std::string_view parameterName, float value) {
    changeParameter(engine::Animator::stringToHash(parameterName), value);
}

void AnimatorComponent::changeParameter(int parameterID, float value) {
    if (!_animator) return;
    checkActiveInHierarchy();
    _animator->setFloat(parameterID, value);
}

// The argument's type picks the overload: a value of 1 sets an integer parameter, 1.0f a float
// one.
void AnimatorComponent::changeParameter(std::string_view parameterName, int value) {
    if (!_animator) return;
    checkActiveInHierarchy();
    _animator->setInteger(parameterName, value);
}

void AnimatorComponent::changeParameter(std::string_view parameterName, bool value) {
    if (!_animator) return;
    checkActiveInHierarchy();
    _animator->setBool(parameterName, value);
}

void AnimatorComponent::setTrigger(std::string_view triggerName) {
    setTrigger(engine::Animator::stringToHash(triggerName));
}

void AnimatorComponent::setTrigger(int triggerID) {
    if (!_animator) return;
    // Clears the trigger last set through this component, so setting A and then B leaves only B
    // pending of the two. Triggers set directly on the animator are not tracked.
    if (_previousTriggerHash != kNoTrigger) _animator->resetTrigger(_previousTriggerHash);
    _previousTriggerHash = triggerID;
    if (!_animator->getBool(triggerID)) _animator->setTrigger(triggerID);
}

void AnimatorComponent::setBool(std::string_view stateName, bool value) {
    if (_animator) _animator->setBool(stateName, value);
}

// Shares its flag with pauseAnimation, so enabling the component also resumes a paused animation.
void AnimatorComponent::onEnable() {
    if (_animator) _animator->setEnabled(true);
}

void AnimatorComponent::onDisable() {
    if (_animator) _animator->setEnabled(false);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::AnimatorComponent)
