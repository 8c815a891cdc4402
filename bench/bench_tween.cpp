// Cost of one frame of the tween manager with many running tweens, and of starting tweens.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// Times only the tween manager's update; creating the engine, the objects and one endless move per
// object happens before the timed loop.
void BM_TweenFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = engine::SceneObject::create("Mover");
        // A duration of 1e9 seconds keeps every tween running through the whole benchmark, so the
        // load stays at the requested count.
        engine::Tweens::moveLocal(object.transform(), engine::Vector3(10.0f), 1e9f).setEase(engine::Ease::OutBack);
        objects.push_back(&object);
    }
    for (auto _ : state) engine::TweenManager::current().update();
    // Counts one item per tween per update, the same unit as BM_FlatTweenLoop, so the two rates
    // compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

// The yardstick of BM_TweenFrame: the same curve and interpolation over plain arrays, written
// to positions held apart from the tween records as transforms are.
void BM_FlatTweenLoop(benchmark::State& state) {
    struct Record {
        float elapsed, duration;
        engine::Vector3 start, end;
        engine::Vector3* out;
    };
    const auto n = static_cast<size_t>(state.range(0));
    // Each position has its own heap allocation, so the raw pointers in the records stay valid
    // when this vector grows.
    std::vector<std::unique_ptr<engine::Vector3>> positions;
    std::vector<Record> records;
    for (size_t i = 0; i < n; ++i) {
        positions.push_back(std::make_unique<engine::Vector3>(0.0f));
        records.push_back({0.0f, 1e9f, engine::Vector3(0.0f), engine::Vector3(10.0f), positions.back().get()});
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (Record& r : records) {
            r.elapsed += dt;
            // After 60 passes elapsed is about 1 and t about 1e-9, so the curve is evaluated near
            // its start and no end check is needed.
            const float t = r.elapsed / r.duration;
            *r.out = r.start + (r.end - r.start) * engine::evaluate(engine::Ease::OutBack, t);
        }
        // Makes the compiler treat the written positions as observed; otherwise it could drop the
        // stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlatTweenLoop)->Arg(1000)->Arg(10000);

void BM_StartAndKillTween(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    auto& object = engine::SceneObject::create("Mover");
    for (auto _ : state) {
        auto handle = engine::Tweens::scale(object.transform(), 2.0f, 1.0f);
        handle.kill();
        // Runs inside the timed loop, so the result covers start, kill and the manager's next pass
        // together.
        engine::TweenManager::current().update();
    }
}
BENCHMARK(BM_StartAndKillTween);

}  // namespace

BENCHMARK_MAIN();
