#pragma once
// The game's effect player and its rising-pitch helper.

#include <memory>

#include "audio/AudioFX.h"
#include "audio/BaseAudioPlayer.h"

namespace Vexlo {

class AudioPlayer : public BaseAudioPlayer<AudioFX> {};

/// Plays one effect again and again with a pitch that follows a progress value in [0, 1], at
/// most once per interval (counting-up feedback). It decides the pitch of every play of that
/// effect while it lives.
class AudioPitcher {
public:
    /// The effect must be in the player's table; without it the pitcher plays nothing.
    AudioPitcher(AudioFX audioFX, float initialPitch, float targetPitch, float interval);
    ~AudioPitcher();
    AudioPitcher(const AudioPitcher&) = delete;
    AudioPitcher& operator=(const AudioPitcher&) = delete;

    /// Sounds when `interval` seconds have passed since the last sound; faster calls are dropped.
    void play(float normalizedValue);
    /// The next play sounds at once.
    void reset() { _lastTime = 0.0f; }

private:
    void onAudioBeforePlay(engine::AudioSource* source);

    BasicAudioSO* _audioSO = nullptr;
    AudioFX _audioFX;
    float _initialPitch;
    float _targetPitch;
    float _interval;
    float _lastTime = 0.0f;
    float _normalizedValue = 0.0f;
    /// Read by the asset's callback, which may outlive the pitcher.
    std::shared_ptr<AudioPitcher*> _self;
};

}  // namespace Vexlo
