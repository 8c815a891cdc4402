/*
 * Keeps a list of started pairs of asset and source, and two lists of pooled sources: those lent
 * out and those free. Starting a sound adds its pair, and the asset then does the work on the
 * source through IAudioInternal. The stop functions and the sound switch silence sources and hand
 * pooled ones back, but leave the pair listed. The sweep in update() later drops each pair whose
 * source is silent or destroyed, and returns its source if that is still lent out.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "core/VexloConstants.h"
#include "engine/base/Log.h"

namespace Vexlo {

std::string AudioElement::toString() const {
    const AudioSO* so = audioSO.get();
    const engine::AudioSource* source = audioSource.get();
    // A destroyed source and a source without a clip both print as 'null'.
    const engine::AudioClip* clip = source ? source->clip() : nullptr;
    return "AudioSO: '" + (so ? so->name() : std::string("null")) + "', AudioSource: '" +
           (clip ? clip->name() : std::string("null")) + "'";
}

AudioManager::AudioManager() {
    _subscriptions.on(VexloConstants::Events::SETTINGS_SOUND_STATE_CHANED, this, &AudioManager::onSoundStateChange);
}

void AudioManager::awake() {
    // The singleton base's creation step is not run here: the instance is found by the scene
    // search on first use.
    _playingAudioElements.reserve(32);
    _finished.reserve(32);
    if (engine::AudioMixer* mixer = _mixer.get()) {
        const std::vector<engine::AudioMixerGroup*> groups = mixer->findMatchingGroups("Master");
        // The first match is taken. Without one the group stays null, and new pooled sources are
        // given a null output group.
        if (!groups.empty()) _masterGroup = groups.front();
    }
    if (!_masterGroup) engine::Log::info("[AudioManager::Awake] could not found 'Master' group in audio mixer!");
}

void AudioManager::start() {
    if (engine::AudioMixer* mixer = _mixer.get()) (void)mixer->setFloat(ExposedVolumeParam, kStartMasterVolumeDb);
}

void AudioManager::onEnable() { _subscriptions.subscribe(*this); }

void AudioManager::onDisable() {
    stopAllAudio();
    _subscriptions.unsubscribe();
}

void AudioManager::onSoundStateChange(engine::Object*, Event<bool>& e) { setSoundOn(e.data()); }

void AudioManager::setSoundOn(bool on) {
    // Switching back on restarts nothing; while the switch is off, both play() overloads return
    // before they touch a source.
    _soundOn = on;
    if (!on) stopAllAudio();
}

void AudioManager::play(AudioSO* audioSO, engine::AudioSource* audioSource) {
    if (!_soundOn || !audioSO) return;
    const AudioElement element(audioSO, audioSource);
    // A retrigger on the same source keeps its single entry. If the asset then starts nothing, for
    // want of clips for example, the next sweep finds the source silent and drops the pair.
    if (!hasAudioElement(element)) addAudioElement(element);
    if (auto* internal = dynamic_cast<IAudioInternal*>(audioSO)) internal->playInternal(audioSource);
}

void AudioManager::stop(AudioSO* audioSO, engine::AudioSource* audioSource) {
    if (const AudioElement* element = bringAudioElement(audioSO, audioSource)) {
        if (auto* internal = dynamic_cast<IAudioInternal*>(element->audioSO.get())) internal->stopInternal();
        // The asset only reaches the source it last started on; the pair's own source must go
        // quiet too, or a pooled source would be lent again while still sounding.
        if (engine::AudioSource* source = element->audioSource.get()) source->stop();
    }
    // Outside the lookup on purpose of order: a lent source goes back even when its pair is no
    // longer listed.
    if (hasInternalAudioSource(audioSource)) returnPoolAudioSource(audioSource);
}

engine::AudioSource* AudioManager::generateAudioSourceIfNeeded(AudioSO*) {
    // Sources returned to the pool may have been destroyed with their object since.
    while (!_availableAudioSources.empty()) {
        engine::Ref<engine::AudioSource> top = _availableAudioSources.back();
        _availableAudioSources.pop_back();
        if (top) {
            _inUseAudioSources.push_back(top);
            return top.get();
        }
    }
    // No live free source is left, so the pool grows by one. Three overlapping sounds therefore
    // need three sources, which later sounds reuse.
    engine::SceneObject& holder = _audioParent ? _audioParent->sceneObject() : sceneObject();
    auto& source = holder.addComponent<engine::AudioSource>();
    source.setOutputAudioMixerGroup(_masterGroup.get());
    source.setPlayOnAwake(false);
    _inUseAudioSources.emplace_back(&source);
    return &source;
}

void AudioManager::play(AudioSO* audioSO, bool mode3D) {
    if (!_soundOn || !audioSO) return;
    engine::AudioSource* source = generateAudioSourceIfNeeded(audioSO);
    source->setSpatialBlend(mode3D ? 1.0f : 0.0f);
    // Must come before the start: a handler run by playInternal() may call setPitch(), which acts
    // on the asset's recorded source and would otherwise change the previous one.
    audioSO->setSource(source);
    // Added without a duplicate check. A stop and a replay between two sweeps can list the same
    // pair twice; the sweep then collects both entries and removes one for each.
    addAudioElement(AudioElement(audioSO, source));
    if (auto* internal = dynamic_cast<IAudioInternal*>(audioSO)) internal->playInternal(source);
}

void AudioManager::stop(AudioSO* audioSO) {
    if (!audioSO) return;
    engine::AudioSource* source = audioSO->source();
    if (!source) return;
    // Has to run before the source is cleared, because the asset stops whatever source it has
    // recorded.
    if (auto* internal = dynamic_cast<IAudioInternal*>(audioSO)) internal->stopInternal();
    audioSO->setSource(nullptr);
    if (hasInternalAudioSource(source)) returnPoolAudioSource(source);
}

bool AudioManager::isPlaying(AudioSO* audioSO) const {
    if (!audioSO) return false;
    const engine::AudioSource* source = audioSO->source();
    return source && source->isPlaying();
}

void AudioManager::stopAllAudio() {
    // Index loop: stopping changes no list entry, but a source may be returned to the pool.
    for (size_t i = 0; i < _playingAudioElements.size(); ++i) {
        const AudioElement& element = _playingAudioElements[i];
        if (auto* internal = dynamic_cast<IAudioInternal*>(element.audioSO.get())) internal->stopInternal();
        // Stopping through the asset misses its earlier sources; the switch silences them all.
        engine::AudioSource* source = element.audioSource.get();
        if (source) source->stop();
        if (hasInternalAudioSource(source)) returnPoolAudioSource(source);
    }
}

void AudioManager::update() {
    // Pooled sources destroyed with their object can never come back.
    std::erase_if(_inUseAudioSources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    // Finished pairs are collected first, since erasing from the playing list while looping over
    // it would invalidate the loop.
    _finished.clear();
    for (const AudioElement& element : _playingAudioElements) {
        const engine::AudioSource* source = element.audioSource.get();
        if (!source || !source->isPlaying()) _finished.push_back(element);
    }
    // Two finished pairs can name one source, if it was returned and lent again before the sweep.
    // The first pair gives it back; the in-use check then keeps the second from putting it in the
    // free list twice.
    for (const AudioElement& element : _finished) {
        removeAudioElement(element);
        engine::AudioSource* source = element.audioSource.get();
        if (hasInternalAudioSource(source)) returnPoolAudioSource(source);
    }
}

void AudioManager::removeAudioElement(const AudioElement& element) {
    auto it = std::find(_playingAudioElements.begin(), _playingAudioElements.end(), element);
    if (it != _playingAudioElements.end()) _playingAudioElements.erase(it);
}

bool AudioManager::hasAudioElement(const AudioElement& element) const {
    return std::find(_playingAudioElements.begin(), _playingAudioElements.end(), element) !=
           _playingAudioElements.end();
}

// The pointer leads into the list and holds only until an entry is added or removed.
const AudioElement* AudioManager::bringAudioElement(AudioSO* audioSO, engine::AudioSource* source) const {
    const AudioElement wanted(audioSO, source);
    auto it = std::find(_playingAudioElements.begin(), _playingAudioElements.end(), wanted);
    return it == _playingAudioElements.end() ? nullptr : &*it;
}

bool AudioManager::hasInternalAudioSource(const engine::AudioSource* source) const {
    // A reference to a destroyed source reads as null, so without this check a null argument could
    // match one and be pooled.
    if (!source) return false;
    return std::any_of(_inUseAudioSources.begin(), _inUseAudioSources.end(),
                       [source](const engine::Ref<engine::AudioSource>& s) { return s.get() == source; });
}

void AudioManager::returnPoolAudioSource(engine::AudioSource* source) {
    auto it = std::find_if(_inUseAudioSources.begin(), _inUseAudioSources.end(),
                           [source](const engine::Ref<engine::AudioSource>& s) { return s.get() == source; });
    if (it == _inUseAudioSources.end()) return;
    _inUseAudioSources.erase(it);
    _availableAudioSources.emplace_back(source);
}

}  // namespace Vexlo
