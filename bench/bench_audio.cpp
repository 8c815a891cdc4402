// CPU per frame of the audio manager and audio system with 32 pooled sounds playing, the cost of
// starting one pooled sound (which must not allocate once the pool is warm), and a shot's event
// going from the gun through the dispatcher to its sound.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/BasicAudioSO.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "game/feedback/GameFeedback.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"
#include "game/weapons/GunType.h"

namespace {

struct AudioScene {
    engine::Engine engine;
    engine::AudioMixer mixer;
    Vexlo::AudioManager* manager = nullptr;
    std::unique_ptr<engine::AudioClip> clip;
    std::unique_ptr<Vexlo::BasicAudioSO> sound;

    explicit AudioScene(bool loop) {
        engine::Log::setConsoleEnabled(false);
        std::vector<float> samples(22050);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
        clip = engine::AudioClip::fromSamples("Tone", std::move(samples), 1, 22050);
        sound = std::make_unique<Vexlo::BasicAudioSO>(Vexlo::BasicAudioSO::Settings{
            .clips = {clip.get()}, .pitch = {0.9f, 1.1f}, .usePitch = true, .loop = loop});
        auto& object = engine::SceneObject::create("AudioManager");
        object.setActive(false);
        manager = &object.addComponent<Vexlo::AudioManager>();
        manager->setMixer(&mixer);
        object.setActive(true);
    }
};

void BM_FrameWith32Sounds(benchmark::State& state) {
    AudioScene scene(true);
    for (int i = 0; i < 32; ++i) scene.manager->play(scene.sound.get(), i % 2 == 0);
    if (state.range(0)) engine::AudioSystem::current().virtualBackend()->startCapture(44100);
    for (auto _ : state) {
        scene.engine.step(1.0f / 60.0f);
        if (auto* output = engine::AudioSystem::current().virtualBackend(); output->capturing())
            output->startCapture(44100);
    }
    state.SetLabel(state.range(0) ? "mixing into the capture" : "virtual output, no mix");
}
BENCHMARK(BM_FrameWith32Sounds)->Arg(0)->Arg(1);

void BM_StartPooledSound(benchmark::State& state) {
    AudioScene scene(false);
    // Warm the pool and the lists: a source exists and the containers have their capacity.
    scene.manager->play(scene.sound.get(), false);
    scene.manager->stop(scene.sound.get());
    scene.engine.step(1.0f / 60.0f);
    auto* output = engine::AudioSystem::current().virtualBackend();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::allocationCount();
        scene.manager->play(scene.sound.get(), false);
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        scene.manager->stop(scene.sound.get());
        scene.manager->update();
        output->clearEvents();
        state.ResumeTiming();
    }
    state.counters["allocations_per_start"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartPooledSound);

/// One GUN_FIRED send as a gun makes it, heard by the game's feedback, which plays the shot from
/// its warm pool; the sound is given back outside the timing. Sends must not allocate.
void BM_GunFiredEvent(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    auto& dispatcher = engine::SceneObject::create("Dispatcher").addComponent<Vexlo::Dispatcher>();
    engine::SceneObject::create("Feedback").addComponent<game::GameFeedback>();
    engine::SceneObject& shooter = engine::SceneObject::create("Shooter");
    engine.step(1.0f / 60.0f);
    auto send = [&] {
        Vexlo::Event<EventData::GunFired> fired(Events::GUN_FIRED, {GunType::pistol, &shooter});
        dispatcher.dispatch<EventData::GunFired>(&shooter, fired, false);
    };
    send();  // warm the pool
    engine.step(1.0f);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::allocationCount();
        send();
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        engine.step(1.0f);  // the shot ends; the sweep gives its source back
        engine::AudioSystem::current().virtualBackend()->clearEvents();
        state.ResumeTiming();
    }
    state.counters["allocations_per_send"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    engine::AssetDatabase::unloadAll();
}
BENCHMARK(BM_GunFiredEvent);

}  // namespace

BENCHMARK_MAIN();
