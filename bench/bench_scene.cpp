// Scene loading: the start scene and one level template read cold from their files (the asset
// database emptied first, so every document and asset is read and parsed again), and the longest
// frame while the start scene reloads asynchronously behind the scene manager.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenes/SceneManager.h"
#include "apps/arena/GameTypes.h"
#include "apps/arena/StartScene.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneLoading.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolder.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kLevelTemplate = "templates/levels/Level1.prefab.json";

void prepare() {
    engine::Log::setConsoleEnabled(false);
    engine::DataFolder::setOverride("/tmp/vexlo-bench-scene");
    arena::registerGameTypes();
}

void BM_LoadStartSceneCold(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::unloadAll();
        {
            engine::Engine engine;
            state.ResumeTiming();
            arena::loadStartScene(engine.world());
            state.PauseTiming();
            engine.quit();
        }
        state.ResumeTiming();
    }
    engine::AssetDatabase::unloadAll();
}
BENCHMARK(BM_LoadStartSceneCold)->Unit(benchmark::kMillisecond);

void BM_LoadLevelDocumentCold(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::unloadAll();
        {
            engine::Engine engine;
            engine::Physics::settings().loadFile((engine::AssetDatabase::root() / arena::kPhysicsSettingsPath).string());
            engine::SceneObject::create("Dispatcher").addComponent<Vexlo::Dispatcher>();
            engine::SceneObject::create("GraveParent").setTag("GraveParent");
            state.ResumeTiming();
            engine::instantiate(engine::AssetDatabase::loadPrefab(kLevelTemplate));
            state.PauseTiming();
            engine.quit();
        }
        state.ResumeTiming();
    }
    engine::AssetDatabase::unloadAll();
}
BENCHMARK(BM_LoadLevelDocumentCold)->Unit(benchmark::kMillisecond);

/// One reload of the start scene through the scene manager, frame by frame on the game's clock:
/// the time is the whole load; the counters are the longest frame and the frames it took.
void BM_LongestFrameDuringAsyncLoad(benchmark::State& state) {
    prepare();
    double longest = 0.0, typical = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::unloadAll();
        {
            engine::Engine engine;
            arena::loadStartScene(engine.world());
            for (int i = 0; i < 10; ++i) engine.step(kStep);
            Vexlo::SceneManager* manager = Vexlo::SceneManager::instance();
            // A frame of the running game without a load, for comparison.
            auto before = std::chrono::steady_clock::now();
            engine.step(kStep);
            typical = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            state.ResumeTiming();
            manager->pushScene(arena::kStartSceneName);
            frames = 0;
            longest = 0.0;
            while (manager->isLoading() && frames < 10000) {
                const auto start = std::chrono::steady_clock::now();
                engine.step(kStep);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                longest = std::max(longest, ms);
                ++frames;
            }
            state.PauseTiming();
            engine.quit();
        }
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frame_without_load_ms"] = typical;
    state.counters["frames"] = frames;
    engine::AssetDatabase::unloadAll();
}
BENCHMARK(BM_LongestFrameDuringAsyncLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A template whose root holds N children, read and instantiated from its own assets folder:
/// the cost grows with N, not N squared.
void BM_InstantiateDocumentWithManySiblings(benchmark::State& state) {
    prepare();
    const int children = static_cast<int>(state.range(0));
    const std::filesystem::path folder = "/tmp/vexlo-bench-scene-siblings";
    std::filesystem::create_directories(folder / "templates");
    {
        std::ofstream out(folder / "templates/Many.prefab.json");
        out << R"({"root":{"name":"Root","children":[)";
        for (int i = 0; i < children; ++i)
            out << (i ? "," : "") << R"({"name":"Child)" << i << R"(","transform":{"position":{"x":)" << i << R"(,"y":0,"z":0}}})";
        out << "]}}";
    }
    engine::AssetDatabase::setRoot(folder);
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::unloadAll();
        {
            engine::Engine engine;
            state.ResumeTiming();
            benchmark::DoNotOptimize(&engine::instantiate(engine::AssetDatabase::loadPrefab("templates/Many.prefab.json")));
            state.PauseTiming();
            engine.quit();
        }
        state.ResumeTiming();
    }
    engine::AssetDatabase::unloadAll();
    engine::AssetDatabase::setRoot(std::nullopt);
    state.SetComplexityN(children);
}
BENCHMARK(BM_InstantiateDocumentWithManySiblings)
    ->RangeMultiplier(4)
    ->Range(1250, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
