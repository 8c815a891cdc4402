// Costs of navigation: one crowd update of many agents, and building an arena's mesh.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace {

using namespace engine;

constexpr int kBuildingLayer = 13;

Vector3 spot() { return {Random::range(-48.0f, 48.0f), 0.0f, Random::range(-48.0f, 48.0f)}; }

/// A 100 x 100 arena with 30 buildings of 4 x 4 x 4 and its navigation surface.
struct Arena {
    Arena() {
        Log::setConsoleEnabled(false);
        Random::seed(11);
        engine = std::make_unique<Engine>();
        SceneObject& ground = SceneObject::create("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({100, 1, 100});
        for (int i = 0; i < 30; ++i) {
            SceneObject& b = SceneObject::create("Building");
            b.setLayer(kBuildingLayer);
            b.transform().setPosition(spot() + Vector3(0, 2, 0));
            b.addComponent<BoxCollider>().setSize({4, 4, 4});
        }
        surface = &SceneObject::create("Level").addComponent<NavMeshSurface>();
        surface->obstacleLayers = 1 << kBuildingLayer;
    }
    std::unique_ptr<Engine> engine;
    NavMeshSurface* surface = nullptr;
};

void BM_NavUpdate(benchmark::State& state) {
    Arena arena;
    arena.surface->buildNavMesh();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = SceneObject::create("Agent");
        o.transform().setPosition(spot());
        auto& agent = o.addComponent<NavAgent>();
        agent.setDestination(spot());
        agents.push_back(&agent);
    }
    arena.engine->step(1.0f / 60.0f);  // sets the frame time the update uses
    NavSystem& nav = NavSystem::current();
    int frame = 0;
    for (auto _ : state) {
        nav.update();
        // Now and then, agents that arrived get a new goal (part of a real match's load too).
        if (++frame % 120 == 0)
            for (size_t i = static_cast<size_t>(frame / 120) % 8; i < agents.size(); i += 8) agents[i]->setDestination(spot());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NavUpdate)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_NavBuild(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) benchmark::DoNotOptimize(arena.surface->buildNavMesh());
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
