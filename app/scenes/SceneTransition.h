#pragma once
// How the screen cover fades in and out around a scene change. The transition agent runs one.

#include <functional>
#include <memory>

namespace engine {
class Image;
}

namespace Vexlo {

class ISceneTransition {
public:
    virtual ~ISceneTransition() = default;
    /// Makes the cover opaque, then calls `onTransitionComplete` once.
    virtual void onTransitionIn(engine::Image& transitionImage, std::function<void()> onTransitionComplete) = 0;
    /// Makes the cover transparent, then calls `onTransitionComplete` once.
    virtual void onTransitionOut(engine::Image& transitionImage, std::function<void()> onTransitionComplete) = 0;
    /// Seconds.
    [[nodiscard]] virtual float transitionInDuration() const = 0;
    virtual void setTransitionInDuration(float seconds) = 0;
    [[nodiscard]] virtual float transitionOutDuration() const = 0;
    virtual void setTransitionOutDuration(float seconds) = 0;
    /// Pause after the screen is covered, before loading starts.
    [[nodiscard]] virtual float waitForSecAfterTransitionIn() const = 0;
    virtual void setWaitForSecAfterTransitionIn(float seconds) = 0;
    /// Held by transitions; the agent does not use it.
    [[nodiscard]] virtual float waitForSecAfterTransitionOut() const = 0;
    virtual void setWaitForSecAfterTransitionOut(float seconds) = 0;
    /// Whether the agent shows its loading bar while the screen is covered.
    [[nodiscard]] virtual bool showLoadingBar() const = 0;
};

using SceneTransitionPtr = std::shared_ptr<ISceneTransition>;

/// Stores the four timings; a subclass supplies the fades and the loading-bar choice.
class SceneTransition : public ISceneTransition {
public:
    SceneTransition(float transitionInDuration, float transitionOutDuration, float waitForSecAfterTransitionIn,
                    float waitForSecAfterTransitionOut)
        : _transitionInDuration(transitionInDuration),
          _transitionOutDuration(transitionOutDuration),
          _waitForSecAfterTransitionIn(waitForSecAfterTransitionIn),
          _waitForSecAfterTransitionOut(waitForSecAfterTransitionOut) {}

    [[nodiscard]] float transitionInDuration() const override { return _transitionInDuration; }
    void setTransitionInDuration(float seconds) override { _transitionInDuration = seconds; }
    [[nodiscard]] float transitionOutDuration() const override { return _transitionOutDuration; }
    void setTransitionOutDuration(float seconds) override { _transitionOutDuration = seconds; }
    [[nodiscard]] float waitForSecAfterTransitionIn() const override { return _waitForSecAfterTransitionIn; }
    void setWaitForSecAfterTransitionIn(float seconds) override { _waitForSecAfterTransitionIn = seconds; }
    [[nodiscard]] float waitForSecAfterTransitionOut() const override { return _waitForSecAfterTransitionOut; }
    void setWaitForSecAfterTransitionOut(float seconds) override { _waitForSecAfterTransitionOut = seconds; }

    /// The three below raise an error (std::logic_error) unless a subclass overrides them.
    void onTransitionIn(engine::Image& transitionImage, std::function<void()> onTransitionComplete) override;
    void onTransitionOut(engine::Image& transitionImage, std::function<void()> onTransitionComplete) override;
    [[nodiscard]] bool showLoadingBar() const override;

private:
    float _transitionInDuration;
    float _transitionOutDuration;
    float _waitForSecAfterTransitionIn;
    float _waitForSecAfterTransitionOut;
};

/// Fades the cover's alpha with the tweening library's default easing; with durations of 0 (the
/// default) the cover appears and goes at once. Always shows the loading bar.
class DefaultTransition : public SceneTransition {
public:
    DefaultTransition() : SceneTransition(0.0f, 0.0f, 0.0f, 0.0f) {}

    /// A new transition on every call.
    [[nodiscard]] static SceneTransitionPtr defaultTransition() { return std::make_shared<DefaultTransition>(); }

    void onTransitionIn(engine::Image& transitionImage, std::function<void()> onTransitionComplete) override;
    void onTransitionOut(engine::Image& transitionImage, std::function<void()> onTransitionComplete) override;
    [[nodiscard]] bool showLoadingBar() const override { return true; }

private:
    static void fade(engine::Image& image, float alpha, float duration, std::function<void()> onComplete);
};

}  // namespace Vexlo
