/*
 * Sweeps a value with a tween and feeds it, as a share of the target, to a pitched sound effect.
 * Settings are copied in first, start() builds the pitcher from them and binds the button, and
 * each press replaces the running sweep.
 */
#include "ui/audiotest/UIAudioTestCanvas.h"

#include "engine/tween/Tweens.h"
#include "ui/menu/BaseUIManager.h"

namespace Vexlo {

void UIAudioTestCanvas::configure(const Settings& settings) {
    _animationType = settings.animationType;
    _initialValue = settings.initialValue;
    _targetValue = settings.targetValue;
    _animationDuration = settings.animationDuration;
    _interval = settings.interval;
    _currentRatio = settings.currentRatio;
    _completeRatio = settings.completeRatio;
    _button = settings.button;
}

void UIAudioTestCanvas::awake() {
    UIBaseMenuCanvas<UIMenuType>::awake();
    if (BaseUIManager<UIMenuType>* manager = BaseUIManager<UIMenuType>::instance()) manager->initalize();
}

void UIAudioTestCanvas::start() {
    UIBaseMenuCanvas<UIMenuType>::start();
    // The pitcher takes its values here, so a later configure() would alter the sweep but not the
    // pitcher.
    _pitcher = std::make_unique<AudioPitcher>(AudioFX::Counter, _initialValue, _targetValue, _interval);
    if (engine::Button* button = _button.get()) {
        // The listener holds a Ref and tests it, since the button may outlive this canvas.
        engine::Ref<UIAudioTestCanvas> self(this);
        button->onClick.addListener([self] {
            if (self) self->onAudioAction();
        });
    }
}

void UIAudioTestCanvas::onAudioAction() {
    _tween.kill();
    const float range = _targetValue - _initialValue;
    AudioPitcher* pitcher = _pitcher.get();
    if (!pitcher) return;
    const float target = _targetValue;
    // With the defaults the value runs from 0.5 to 1.0, so play() receives about 0.33 rising to
    // 0.67.
    _tween =
        engine::Tweens::value(_initialValue + range * _currentRatio, _initialValue + range * _completeRatio,
                              _animationDuration, [pitcher, target](float value) { pitcher->play(value / target); })
            .setTarget(this)
            .setEase(_animationType)
            .setOnComplete([pitcher] { pitcher->reset(); })
            .setOnKill([pitcher] { pitcher->reset(); });
}

}  // namespace Vexlo
