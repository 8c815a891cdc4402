/*
 * Builds a small audio scene before each test and hands out helpers that make clips, sounds,
 * sources and players in it. SetUp runs from the dispatcher to the mixer and then to the manager,
 * which is switched on last. Sound switches go through the dispatcher singleton, so they need
 * SetUp to have run. What was started is read back from the events recorded by the virtual output.
 */
#pragma once
// A scene with a dispatcher, an audio manager on a mixer with a "Master" group, the game's
// effect player and clips made in code, heard through the virtual output.

#include <memory>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "audio/BasicAudioSO.h"
#include "core/Dispatcher.h"
#include "core/VexloConstants.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/EngineFixture.h"

namespace audio_testing {

class AudioFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        mixer = std::make_unique<engine::AudioMixer>();
        mixer->exposeVolume(Vexlo::AudioManager::ExposedVolumeParam, mixer->masterGroup());
        auto& managerObject = makeObject("AudioManager");
        // The manager is added to an inactive object, so the mixer and the audio parent are both
        // set before the object is activated.
        managerObject.setActive(false);
        manager = &managerObject.addComponent<Vexlo::AudioManager>();
        manager->setMixer(mixer.get());
        auto& parent = makeObject("AudioSources");
        manager->setAudioParent(&parent.transform());
        managerObject.setActive(true);
    }
    void TearDown() override {
        engine::AudioClips::unloadAll();
        EngineFixture::TearDown();
    }

    /// A clip of `seconds` at a quiet level.
    engine::AudioClip* makeClip(const std::string& name, float seconds = 0.5f) {
        // Mono at 8000 Hz, so the default half second is 4000 samples.
        clips.push_back(engine::AudioClip::fromSamples(name, sine(440.0f, seconds, 8000, 1, 0.25f), 1, 8000));
        return clips.back().get();
    }
    Vexlo::BasicAudioSO& makeSound(const Vexlo::BasicAudioSO::Settings& settings) {
        sounds.push_back(std::make_unique<Vexlo::BasicAudioSO>(settings));
        return *sounds.back();
    }
    engine::AudioSource& makeSource(const std::string& name = "Owner") {
        return makeObject(name).addComponent<engine::AudioSource>();
    }
    Vexlo::AudioPlayer& makePlayer(std::vector<Vexlo::AudioData<Vexlo::AudioFX>> table) {
        auto& player = makeObject("AudioPlayer").addComponent<Vexlo::AudioPlayer>();
        player.setAudioList(std::move(table));
        return player;
    }
    /// What a settings control sends when the player switches sound.
    void sendSoundState(bool on) {
        Vexlo::Event<bool> e(Vexlo::VexloConstants::Events::SETTINGS_SOUND_STATE_CHANED, on);
        Vexlo::Dispatcher* dispatcher = Vexlo::Dispatcher::instance();
        dispatcher->dispatch<bool>(dispatcher, e, false);
    }
    engine::VirtualAudioBackend& output() { return *engine::AudioSystem::current().virtualBackend(); }
    size_t startsOf(const engine::AudioClip* clip) {
        size_t n = 0;
        // The comparison adds 1 or 0 for each recorded event, so starts of other clips and other
        // kinds of event add nothing.
        for (const auto& e : output().events()) n += e.kind == engine::AudioEvent::Kind::Start && e.clip.get() == clip;
        return n;
    }

    // The fixture owns the mixer, clips and sounds. The helpers return raw pointers and references
    // to them, valid until the fixture is destroyed after TearDown.
    std::unique_ptr<engine::AudioMixer> mixer;
    Vexlo::AudioManager* manager = nullptr;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<std::unique_ptr<Vexlo::BasicAudioSO>> sounds;
};

}  // namespace audio_testing
