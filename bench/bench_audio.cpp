// CPU per frame of the audio manager and audio system with 32 pooled sounds playing, the cost of
// starting one pooled sound (which must not allocate once the pool is warm), and the match
// watcher's frame in a large level.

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
#include "game/feedback/MatchWatcher.h"
#include "game/weapons/Projectile.h"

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

/// The match watcher's frame in a level of `range(0)` objects, with no projectile fired and with
/// a three-pellet blast every frame (the game's feedback set up, so the blast is played).
void BM_MatchWatcherFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine::SceneObject::create("Prop");  // each has its transform
    engine::SceneObject::create("Dispatcher").addComponent<Vexlo::Dispatcher>();
    auto& feedback = engine::SceneObject::create("Feedback").addComponent<game::GameFeedback>();
    auto* watcher = feedback.sceneObject().getComponent<game::MatchWatcher>();
    engine.step(1.0f / 60.0f);
    const bool firing = state.range(1) != 0;
    std::vector<engine::SceneObject*> pellets;
    for (auto _ : state) {
        if (firing) {
            state.PauseTiming();
            for (int i = 0; i < 3; ++i) pellets.push_back(&engine::SceneObject::create("Pellet"));
            for (engine::SceneObject* pellet : pellets) pellet->addComponent<Projectile>();
            state.ResumeTiming();
        }
        watcher->lateUpdate();
        if (firing) {
            state.PauseTiming();
            for (engine::SceneObject* pellet : pellets) engine::Object::destroy(pellet);
            pellets.clear();
            engine.step(1.0f / 60.0f);  // the sweep gives the pooled sources back
            state.ResumeTiming();
        }
    }
    state.SetLabel(firing ? "three new pellets a frame" : "nothing new");
    engine::AssetDatabase::unloadAll();
}
BENCHMARK(BM_MatchWatcherFrame)->Args({1000, 0})->Args({10000, 0})->Args({10000, 1});

}  // namespace

BENCHMARK_MAIN();
