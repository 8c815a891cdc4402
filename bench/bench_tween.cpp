// Cost of one frame of the tween manager with many running tweens, and of starting tweens.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = engine::SceneObject::create("Mover");
        engine::Tweens::moveLocal(object.transform(), engine::Vector3(10.0f), 1e9f).setEase(engine::Ease::OutBack);
        objects.push_back(&object);
    }
    for (auto _ : state) engine::TweenManager::current().update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_StartAndKillTween(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    auto& object = engine::SceneObject::create("Mover");
    for (auto _ : state) {
        auto handle = engine::Tweens::scale(object.transform(), 2.0f, 1.0f);
        handle.kill();
        engine::TweenManager::current().update();
    }
}
BENCHMARK(BM_StartAndKillTween);

}  // namespace

BENCHMARK_MAIN();
