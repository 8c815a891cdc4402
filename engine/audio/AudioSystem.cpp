#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

AudioSystem& AudioSystem::current() { return Engine::current().service<AudioSystem>(); }

AudioSystem::AudioSystem() : _backend(std::make_unique<VirtualAudioBackend>()) {
    // The engine destroys services only after its scenes, so the system outlives every source.
    Engine::current().addSystem(
        FramePhase::Render, [this] { update(); }, kUpdateOrder);
}

AudioSystem::~AudioSystem() {
    // Voices belong to the back end, which goes now; the sources stay registered but silent.
    for (AudioSource* source : _registry->sources) {
        source->_voice.reset();
        source->_system = nullptr;
        source->_state = AudioSource::State::Stopped;
    }
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Voices belong to the back end that made them.
    for (AudioSource* source : _registry->sources) {
        source->_voice.reset();
        source->_state = AudioSource::State::Stopped;
    }
    _backend = std::move(backend);
}

VirtualAudioBackend* AudioSystem::virtualBackend() { return dynamic_cast<VirtualAudioBackend*>(_backend.get()); }

bool AudioSystem::useDefaultDevice() {
    std::string reason;
    if (auto openal = OpenALBackend::open(reason)) {
        setBackend(std::move(openal));
        return true;
    }
    Log::warning("[AudioSystem] No audio device (" + reason + "); the game runs on without sound.");
    if (!virtualBackend()) setBackend(std::make_unique<VirtualAudioBackend>());
    return false;
}

ListenerState AudioSystem::listenerState() const {
    const Transform* ear = nullptr;
    for (AudioListener* listener : _registry->listeners)
        if (listener->isActiveAndEnabled()) {
            ear = &listener->transform();
            break;
        }
    if (!ear)
        if (Camera* camera = Camera::main()) ear = &camera->transform();
    if (!ear) return {};
    return {ear->position(), ear->forward(), ear->up()};
}

void AudioSystem::update() {
    const float seconds = Time::unscaledDeltaTime();
    _backend->setListener(listenerState());
    // Parameters first, then the sound of the frame, then positions and ends: a clip that ends
    // within this frame is still heard to its last sample.
    for (AudioSource* source : _registry->sources) source->pushParams();
    _backend->advance(seconds);
    for (AudioSource* source : _registry->sources) source->advance(seconds);
}

}  // namespace engine
