#pragma once
// The one place where sound assets meet audio sources: a pool of sources on one scene object,
// routed to the mixer's master group; the list of what plays where; and the global sound switch.

#include <string>
#include <vector>

#include "audio/AudioSO.h"
#include "core/BaseSingleton.h"
#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

namespace Vexlo {

/// One playing pair of an asset and a source.
struct AudioElement {
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<AudioSO> audioSO;

    AudioElement() = default;
    AudioElement(AudioSO* so, engine::AudioSource* source) : audioSource(source), audioSO(so) {}
    friend bool operator==(const AudioElement& a, const AudioElement& b) {
        return a.audioSource == b.audioSource && a.audioSO == b.audioSO;
    }
    /// "AudioSO: '{asset}', AudioSource: '{clip of the source}'".
    [[nodiscard]] std::string toString() const;
};

class AudioManager : public BaseSingleton<AudioManager> {
public:
    static inline const std::string ExposedVolumeParam = "MasterVolume";
    static constexpr float kStartMasterVolumeDb = 10.0f;

    AudioManager();

    /// Authored: set before the object becomes active.
    void setMixer(engine::AudioMixer* mixer) { _mixer = mixer; }
    void setAudioParent(engine::Transform* parent) { _audioParent = parent; }

    /// Plays an asset on a source the caller owns.
    void play(AudioSO* audioSO, engine::AudioSource* audioSource);
    void stop(AudioSO* audioSO, engine::AudioSource* audioSource);
    /// Plays an asset on a pooled source; `mode3D` makes it positional.
    void play(AudioSO* audioSO, bool mode3D);
    /// Stops an asset on the source it last started on.
    void stop(AudioSO* audioSO);
    [[nodiscard]] bool isPlaying(AudioSO* audioSO) const;
    /// A pooled source (the asset is not used).
    engine::AudioSource* generateAudioSourceIfNeeded(AudioSO* audioSO);

    [[nodiscard]] bool isSoundOn() const { return _soundOn; }
    void setSoundOn(bool on);

    // Views for tests and tools.
    [[nodiscard]] const std::vector<AudioElement>& playingAudioElements() const { return _playingAudioElements; }
    [[nodiscard]] size_t availableSourceCount() const { return _availableAudioSources.size(); }
    [[nodiscard]] size_t inUseSourceCount() const { return _inUseAudioSources.size(); }
    [[nodiscard]] engine::AudioMixerGroup* masterGroup() const { return _masterGroup.get(); }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void addAudioElement(const AudioElement& element) { _playingAudioElements.push_back(element); }
    void removeAudioElement(const AudioElement& element);
    [[nodiscard]] bool hasAudioElement(const AudioElement& element) const;
    [[nodiscard]] const AudioElement* bringAudioElement(AudioSO* audioSO, engine::AudioSource* source) const;
    [[nodiscard]] bool hasInternalAudioSource(const engine::AudioSource* source) const;
    void returnPoolAudioSource(engine::AudioSource* source);
    void stopAllAudio();
    void onSoundStateChange(engine::Object* sender, Event<bool>& e);

    engine::Ref<engine::AudioMixer> _mixer;
    engine::Ref<engine::Transform> _audioParent;
    bool _soundOn = true;
    engine::Ref<engine::AudioMixerGroup> _masterGroup;
    std::vector<AudioElement> _playingAudioElements;
    /// Used as a stack: the last returned is reused first.
    std::vector<engine::Ref<engine::AudioSource>> _availableAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> _inUseAudioSources;
    /// Reused by the sweep, so a frame allocates nothing.
    std::vector<AudioElement> _finished;
    EventSubscriptions _subscriptions;
};

}  // namespace Vexlo
