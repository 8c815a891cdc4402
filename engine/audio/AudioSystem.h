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

/// The live sources and listeners. Shared with them: a component freed after the engine's
/// services (the last buried objects of a run) still finds its list.
struct AudioSystemRegistry {
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
};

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

    [[nodiscard]] const std::vector<AudioSource*>& sources() const { return _registry->sources; }
    [[nodiscard]] ListenerState listenerState() const;

    [[nodiscard]] const std::shared_ptr<AudioSystemRegistry>& registry() const { return _registry; }

private:
    std::unique_ptr<AudioBackend> _backend;
    std::shared_ptr<AudioSystemRegistry> _registry = std::make_shared<AudioSystemRegistry>();
};

}  // namespace engine
