#pragma once
// A thin component over an animation controller: plays and cross-fades states, pauses by
// switching the controller off, restarts the state it last played, sets triggers without
// repeating them and writes parameters, among them "speedMultiplier" and "cycleOffset".
// Without a controller assigned every operation does nothing.

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "util/animator/IAnimator.h"

namespace Vexlo {

class AnimatorComponent : public engine::Component, public IAnimator {
public:
    /// The layer value that means any layer.
    static constexpr int kAllLayers = -1;
    static constexpr const char* kSpeedMultiplier = "speedMultiplier";
    static constexpr const char* kCycleOffset = "cycleOffset";

    /// Null when none is assigned or it was destroyed.
    [[nodiscard]] engine::Animator* animator() const { return _animator.get(); }
    void setAnimator(engine::Animator* animator) { _animator = animator; }

    void playAnimation(std::string_view animationName) override;
    void playAnimation(int animationHash) override;
    void playBlendingAnimation(std::string_view animationName, float normalizedTransitionDuration, int layer,
                               float normalizedTimeOffset, float normalizedTransitionTime) override;
    void pauseAnimation() override;
    void resumeAnimation() override;
    void stopAnimation() override;
    void resetAnimation() override;
    void changeSpeedMultiplier(float value) override;
    void changeOffset(float value) override;
    void changeParameter(std::string_view parameterName, float value) override;
    void changeParameter(std::string_view parameterName, int value) override;
    void changeParameter(std::string_view parameterName, bool value) override;
    void changeParameter(int parameterID, float value);

    /// At most one trigger of this component is pending: the previous one is reset first, and a
    /// trigger that is still set is not set again.
    void setTrigger(std::string_view triggerName);
    void setTrigger(int triggerID);
    void setBool(std::string_view stateName, bool value);

    [[nodiscard]] float animationSpeed() const { return _animationSpeed; }
    [[nodiscard]] float cycleOffset() const { return _cycleOffset; }
    [[nodiscard]] int currentAnimationHash() const { return _currentAnimationHash; }

    void onEnable() override;
    void onDisable() override;

    ENGINE_REFLECT(AnimatorComponent, "Vexlo.AnimatorComponent", engine::Component, _animator)

private:
    /// Logs when the controller's object is inactive in the hierarchy; the caller goes on anyway.
    void checkActiveInHierarchy() const;

    engine::Ref<engine::Animator> _animator;
    float _animationSpeed = 0.0f;
    float _cycleOffset = 0.0f;
    int _currentAnimationHash = 0;
    int _previousTriggerHash = -1;
};

}  // namespace Vexlo
