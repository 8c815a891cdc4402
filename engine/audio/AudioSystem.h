#pragma once
// The engine's audio: the live audio sources, the listener and the back end they play through.
// A service of the running engine, made on first use; it steps every source once per frame in
// the Render phase (after lateUpdate, so changes of the whole frame are heard).
//
// Until a back end is chosen the virtual one is used: silent, deterministic, recording. The game
// chooses OpenAL; when no device opens it warns once and stays on the silent virtual output.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;
class AudioListener;
class VirtualAudioBackend;

class AudioSystem {
public:
    /// Order within the Render phase.
    static constexpr int kUpdateOrder = -1000;

    static AudioSystem& current();
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Replaces the back end; sources that were playing go quiet (their voices are remade on
    /// their next play).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    [[nodiscard]] AudioBackend& backend() { return *_backend; }
    /// The back end when it is the virtual one, else null.
    [[nodiscard]] VirtualAudioBackend* virtualBackend();
    /// Tries OpenAL on the default device; on failure writes one warning and keeps (or makes) a
    /// silent virtual output. Returns whether OpenAL is in use.
    bool useDefaultDevice();

    /// Runs once per frame from the engine.
    void update();

    [[nodiscard]] const std::vector<AudioSource*>& sources() const { return _sources; }
    [[nodiscard]] ListenerState listenerState() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource& source) { _sources.push_back(&source); }
    void remove(AudioSource& source);
    void add(AudioListener& listener) { _listeners.push_back(&listener); }
    void remove(AudioListener& listener);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
};

}  // namespace engine
