#pragma once
// A component that plays a clip: volume, pitch, loop, spatial blend and the mixer group it is
// routed through. Playback advances with the engine clock (unscaled time), so `isPlaying` and
// `time` are the same with every back end and in tests.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;
struct AudioSystemRegistry;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    [[nodiscard]] AudioClip* clip() const { return _clip.get(); }
    void setClip(AudioClip* clip);
    /// 0 … 1 (values outside are clamped).
    [[nodiscard]] float volume() const { return _volume; }
    void setVolume(float volume);
    /// Playback speed; 1 is normal. Clamped to -3 … 3, and a negative pitch plays as silence.
    [[nodiscard]] float pitch() const { return _pitch; }
    void setPitch(float pitch);
    [[nodiscard]] bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    /// 0 flat, 1 fully positional (clamped to 0 … 1).
    [[nodiscard]] float spatialBlend() const { return _spatialBlend; }
    void setSpatialBlend(float blend);
    /// Null routes straight to the output.
    [[nodiscard]] AudioMixerGroup* outputAudioMixerGroup() const { return _group.get(); }
    void setOutputAudioMixerGroup(AudioMixerGroup* group) { _group = group; }
    [[nodiscard]] bool playOnAwake() const { return _playOnAwake; }
    void setPlayOnAwake(bool play) { _playOnAwake = play; }

    /// Starts the clip from the beginning (or restarts it). Without a clip nothing is heard and
    /// the source does not count as playing.
    void play();
    void stop();
    /// Keeps the position; play() or unPause() continues from it.
    void pause();
    void unPause();
    /// True while the clip runs (not paused, not at its end).
    [[nodiscard]] bool isPlaying() const { return _state == State::Playing; }
    [[nodiscard]] bool isPaused() const { return _state == State::Paused; }
    /// Seconds into the clip.
    [[nodiscard]] float time() const { return static_cast<float>(_position); }
    /// The gain the listener gets before spatial effects: volume times the group gains.
    [[nodiscard]] float effectiveGain() const;

    void awake() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    /// The audio system's frame steps: parameters to the voice, then `seconds` of playback.
    void pushParams();
    void advance(float seconds);

    enum class State { Stopped, Playing, Paused };
    [[nodiscard]] VoiceParams voiceParams() const;
    AudioVoice& voice();

    Ref<AudioClip> _clip;
    Ref<AudioMixerGroup> _group;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _spatialBlend = 0.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    State _state = State::Stopped;
    double _position = 0.0;
    std::unique_ptr<AudioVoice> _voice;
    /// Null once the engine's audio system is gone.
    AudioSystem* _system;
    std::shared_ptr<AudioSystemRegistry> _registry;
};

/// Marks where sound is heard from; put it on the main camera's object. Without one the main
/// camera is the listener, and without that the origin.
class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

private:
    std::shared_ptr<AudioSystemRegistry> _registry;
};

}  // namespace engine
