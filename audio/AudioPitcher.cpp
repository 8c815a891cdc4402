/*
 * Plays one effect at a pitch interpolated from a progress value. play() stores the value and asks
 * the player for the sound; the asset calls back just before it starts, and the callback sets the
 * pitch and records the time.
 */
#include <algorithm>

#include "audio/AudioPlayer.h"
#include "engine/runtime/Time.h"

namespace Vexlo {

AudioPitcher::AudioPitcher(AudioFX audioFX, float initialPitch, float targetPitch, float interval)
    : _audioFX(audioFX),
      _initialPitch(initialPitch),
      _targetPitch(targetPitch),
      _interval(interval),
      _self(std::make_shared<AudioPitcher*>(this)) {
    _audioSO = AudioPlayer::BringAuidoSO(audioFX);
    if (!_audioSO) return;
    std::weak_ptr<AudioPitcher*> self = _self;
    _audioSO->onAudioBeforePlay = [self](engine::AudioSource* source) {
        if (auto alive = self.lock()) (*alive)->onAudioBeforePlay(source);
    };
}

AudioPitcher::~AudioPitcher() {
    // The asset lives on; its callback must not reach a pitcher that is gone.
    _self.reset();
}

void AudioPitcher::play(float normalizedValue) {
    if (engine::Time::time() - _lastTime < _interval) return;
    _normalizedValue = normalizedValue;
    AudioPlayer::PlaySFX(_audioFX, false, false);
}

void AudioPitcher::onAudioBeforePlay(engine::AudioSource*) {
    if (!_audioSO) return;
    const float t = std::clamp(_normalizedValue, 0.0f, 1.0f);
    // From 1.0 to 2.0, a value of 0.5 gives 1.5.
    _audioSO->setPitch(_initialPitch + (_targetPitch - _initialPitch) * t);
    // Recorded here and not in play(), so a request that starts nothing, as with the sound
    // switched off, does not use up the interval.
    _lastTime = engine::Time::time();
}

}  // namespace Vexlo
