#pragma once
// The test menu of the rising-pitch effect: its button runs a number up over a few seconds and
// feeds it to an AudioPitcher on the Counter effect, so the counter ticks rise in pitch.

#include <memory>

#include "audio/AudioPlayer.h"
#include "audio/BasicAudioSO.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Controls.h"
#include "ui/menu/UIBaseMenuCanvas.h"
#include "ui/menu/UIMenuType.h"

namespace Vexlo {

class UIAudioTestCanvas : public UIBaseMenuCanvas<UIMenuType> {
public:
    /// Authored (set before the object wakes).
    struct Settings {
        engine::Ease animationType = engine::Ease::OutCubic;
        float initialValue = 0.5f;
        float targetValue = 1.5f;
        /// Seconds.
        float animationDuration = 3.0f;
        /// Seconds between counter ticks at most.
        float interval = 0.05f;
        float currentRatio = 0.0f;
        float completeRatio = 0.5f;
        engine::Button* button = nullptr;
    };
    void configure(const Settings& settings);

    void awake() override;
    void start() override;
    void menuWillAppear() override {}
    void menuDidAppear() override {}
    void menuWillDisappear() override {}
    void menuDidDisappear() override {}

    /// The button's action.
    void onAudioAction();
    [[nodiscard]] AudioPitcher* pitcher() const { return _pitcher.get(); }

private:
    engine::Ease _animationType = engine::Ease::OutCubic;
    float _initialValue = 0.5f;
    float _targetValue = 1.5f;
    float _animationDuration = 3.0f;
    float _interval = 0.05f;
    float _currentRatio = 0.0f;
    float _completeRatio = 0.5f;
    engine::Ref<engine::Button> _button;
    /// Authored references that no operation reads.
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<BasicAudioSO> _audioSO;

    std::unique_ptr<AudioPitcher> _pitcher;
    engine::TweenHandle _tween;
};

}  // namespace Vexlo
