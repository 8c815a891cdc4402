/*
 * Plays a clip through a back-end voice while keeping its own count of the position. The voice
 * makes the sound; the state and position held here decide when playback ends. Sources and
 * listeners enter themselves in a registry shared with the audio system, which in each update
 * calls pushParams on the sources and later advance. The system can drop a source's voice, so the
 * code checks for one before using it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

AudioSource::AudioSource() : _system(&AudioSystem::current()), _registry(_system->registry()) {
    _registry->sources.push_back(this);
}

AudioSource::~AudioSource() {
    if (_voice) _voice->stop();
    _voice.reset();
    // The system walks this list every frame, so a dead source must not stay in it. Shared
    // ownership keeps the registry valid even after the system is gone.
    std::erase(_registry->sources, this);
}

void AudioSource::setClip(AudioClip* clip) {
    // A new clip is never heard from the middle of the old one.
    if (_state != State::Stopped && !_clip.sameObject(Ref<AudioClip>(clip))) stop();
    _clip = clip;
}

void AudioSource::setVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::setPitch(float pitch) { _pitch = std::clamp(pitch, -3.0f, 3.0f); }
void AudioSource::setSpatialBlend(float blend) { _spatialBlend = std::clamp(blend, 0.0f, 1.0f); }

float AudioSource::effectiveGain() const {
    const AudioMixerGroup* group = _group.get();
    return _volume * (group ? group->effectiveGain() : 1.0f);
}

VoiceParams AudioSource::voiceParams() const {
    return {.gain = effectiveGain(),
            .pitch = _pitch,
            .loop = _loop,
            .spatialBlend = _spatialBlend,
            .position = transform().position()};
}

AudioVoice& AudioSource::voice() {
    // Made on first use, and made anew from the current back end after a change of back end
    // dropped the old one.
    if (!_voice) _voice = _system->backend().createVoice();
    return *_voice;
}

void AudioSource::play() {
    if (_state != State::Stopped && _voice) _voice->stop();
    _position = 0.0;
    AudioClip* clip = _clip.get();
    // _system is null once the audio system is destroyed, and voice() needs it, so this check must
    // come before start().
    if (!clip || clip->samples() == 0 || !isActiveAndEnabled() || !_system) {
        _state = State::Stopped;
        return;
    }
    _state = State::Playing;
    voice().start(*clip, voiceParams());
}

void AudioSource::stop() {
    if (_state != State::Stopped && _voice) _voice->stop();
    _state = State::Stopped;
    _position = 0.0;
}

void AudioSource::pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    if (_voice) _voice->pause();
}

void AudioSource::unPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    if (_voice) _voice->resume();
}

void AudioSource::awake() {
    if (_playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::pushParams() {
    // A paused source gets no updates; changes made meanwhile reach the voice on the first push
    // after unPause().
    if (_state == State::Playing && _voice) _voice->setParams(voiceParams());
}

void AudioSource::advance(float seconds) {
    if (_state != State::Playing) return;
    AudioClip* clip = _clip.get();
    // The clip can vanish during playback, for example through AudioClips::unloadAll().
    if (!clip) {
        stop();
        return;
    }
    // A pitch of 2 moves 0.5 s of frame time 1 s through the clip; a negative pitch leaves the
    // position where it is.
    _position += static_cast<double>(seconds) * std::max(0.0f, _pitch);
    const double length = clip->length();
    if (_position < length) return;
    if (_loop && length > 0.0) {
        // Keeps the overshoot so that loops do not drift: 2.25 s into a 2 s clip becomes 0.25 s,
        // and several laps in one frame also fold back.
        _position = std::fmod(_position, length);
    } else {
        stop();
    }
}

// Order of creation matters: the system hears through the first active listener in the list.
AudioListener::AudioListener() : _registry(AudioSystem::current().registry()) { _registry->listeners.push_back(this); }
AudioListener::~AudioListener() { std::erase(_registry->listeners, this); }

}  // namespace engine
