#pragma once
// Playing, pausing and tuning an animation, whatever controls it.

#include <string_view>

namespace Vexlo {

class IAnimator {
public:
    virtual ~IAnimator() = default;
    virtual void playAnimation(std::string_view animationName) = 0;
    virtual void playAnimation(int animationHash) = 0;
    /// Cross-fades over `normalizedTransitionDuration` of the current state; see engine::Animator::crossFade.
    virtual void playBlendingAnimation(std::string_view animationName, float normalizedTransitionDuration, int layer,
                                       float normalizedTimeOffset, float normalizedTransitionTime) = 0;
    virtual void pauseAnimation() = 0;
    virtual void resumeAnimation() = 0;
    /// Restarts the current animation and pauses on its first frame.
    virtual void stopAnimation() = 0;
    /// Restarts the current animation from its beginning.
    virtual void resetAnimation() = 0;
    virtual void changeSpeedMultiplier(float value) = 0;
    virtual void changeOffset(float value) = 0;
    virtual void changeParameter(std::string_view parameterName, float value) = 0;
    virtual void changeParameter(std::string_view parameterName, int value) = 0;
    virtual void changeParameter(std::string_view parameterName, bool value) = 0;
};

}  // namespace Vexlo
