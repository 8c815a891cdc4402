// CPU cost and heap allocations of one headless frame of a running night with 10, 50 and 200
// bots, and the speed of a whole autoplay match against real time.
//
// The night fixtures (templates/bench/BenchN) hold N bots that neither die nor get eliminated
// and a night that does not end. The first seconds of a night are quiet (bots walk towards each
// other, few shots fly), so each run first plays into the fight and then times a fixed number of
// frames per iteration, with a fixed number of iterations: every measured frame is steady
// fighting (bots circle, aim and fire, projectiles fly and hit) whatever the run length. Each
// night also reports its shots and hits per bot and second: bots fire about as often in every
// crowd, but in a dense one far more shots find someone, and a hit costs more than a miss.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCounter.h"
#include "apps/arena/GameTypes.h"
#include "apps/arena/PlaySession.h"
#include "apps/arena/StartScene.h"
#include "core/Dispatcher.h"
#include "core/EventSubscriptions.h"
#include "core/VexloExtensions.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "game/shared/EventData.h"
#include "game/shared/Events.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
/// Game time played before timing starts: the day, the approach, and the fight in full swing
/// (at 200 bots the cost of a frame stops climbing after about 15 s).
constexpr int kWarmUpFrames = 16 * 60;
/// Frames per timed iteration, and iterations per run: the same stretch of fight in every run.
constexpr int kFramesPerIteration = 120;
constexpr int kIterations = 3;

void send(engine::Component& sender, const char* name) {
    Vexlo::Event<engine::Object*> e(name, nullptr);
    Vexlo::VexloExtensions::dispatchEvent(engine::Ref<engine::Component>(&sender), e);
}

/// Counts the fight's shots and hits, so that the cost of a frame can be read against how much
/// fighting it holds: in a dense crowd more shots find someone.
class FightCounter : public engine::Component {
public:
    long shots = 0;
    long hits = 0;
    FightCounter() {
        _subscriptions.on(Events::GUN_FIRED, this, &FightCounter::onGunFired)
            .on(Events::CHARACTER_HIT, this, &FightCounter::onCharacterHit);
    }
    void onEnable() override { _subscriptions.subscribe(*this); }
    void onDisable() override { _subscriptions.unsubscribe(); }

private:
    void onGunFired(engine::Object*, Vexlo::Event<EventData::GunFired>&) { ++shots; }
    void onCharacterHit(engine::Object*, Vexlo::Event<EventData::CharacterHit>&) { ++hits; }
    Vexlo::EventSubscriptions _subscriptions;
};

/// The bench level in place and its match started, stepped until the first night runs.
void startNight(engine::Engine& engine, const std::string& fixture) {
    engine::Physics::settings().loadFile((engine::AssetDatabase::root() / arena::kPhysicsSettingsPath).string());
    auto& dispatcher = engine::SceneObject::create("Dispatcher").addComponent<Vexlo::Dispatcher>();
    engine::SceneObject::create("GraveParent").setTag("GraveParent");
    engine::instantiate(engine::AssetDatabase::loadPrefab("templates/bench/" + fixture + ".prefab.json"));
    send(dispatcher, Events::SPAWN_ENEMY);
    send(dispatcher, Events::LEVEL_LOADED);
    engine.step(kStep);
    send(dispatcher, Events::GAME_STARTED);
    // The fixture's day lasts half a second; then the bots close in and the fight builds up.
    for (int i = 0; i < kWarmUpFrames; ++i) engine.step(kStep);
}

void nightFrames(benchmark::State& state, const std::string& fixture) {
    engine::Log::setConsoleEnabled(false);
    engine::Random::seed(7);
    arena::registerGameTypes();
    {
        engine::Engine engine;
        startNight(engine, fixture);
        auto& fight = engine::SceneObject::create("FightCounter").addComponent<FightCounter>();
        const uint64_t allocationsBefore = bench::allocationCount();
        for (auto _ : state)
            for (int i = 0; i < kFramesPerIteration; ++i) engine.step(kStep);
        // Read before the counting below, which allocates itself.
        const uint64_t allocations = bench::allocationCount() - allocationsBefore;
        const double frames = static_cast<double>(state.iterations()) * kFramesPerIteration;
        const double bots = static_cast<double>(engine.world().findObjectsWithTag("Enemy").size());
        state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
        state.counters["bots"] = bots;
        const double botSeconds = frames * kStep * bots;
        state.counters["shots/bot/s"] = static_cast<double>(fight.shots) / botSeconds;
        state.counters["hits/bot/s"] = static_cast<double>(fight.hits) / botSeconds;
        // Seconds per frame and per bot and frame (shown in the time unit's scale by the reporter).
        state.counters["frame"] = benchmark::Counter(kFramesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
        state.counters["bot"] = benchmark::Counter(kFramesPerIteration * bots,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
        engine.quit();
    }
    engine::AssetDatabase::unloadAll();
}
void BM_NightFrame(benchmark::State& state) { nightFrames(state, "Bench" + std::to_string(state.range(0))); }
BENCHMARK(BM_NightFrame)->Arg(10)->Arg(50)->Arg(200)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

/// The same nights with every shooting range at zero: what a frame costs without shots and spawns.
void BM_NightFrameWithoutShots(benchmark::State& state) {
    nightFrames(state, "BenchCalm" + std::to_string(state.range(0)));
}
BENCHMARK(BM_NightFrameWithoutShots)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

/// Level 1 played by autoplay from the first touch to its end: game seconds per real second.
void BM_AutoplayMatch(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const std::string folder = "/tmp/vexlo-bench-match";
    engine::DataFolder::setOverride(folder);
    double gameSeconds = 0.0, realSeconds = 0.0;
    for (auto _ : state) {
        arena::PlayPlan plan;
        plan.autoplay = true;
        plan.startLevel = 1;
        plan.seed = 7;
        const auto start = std::chrono::steady_clock::now();
        const arena::PlayOutcome outcome = arena::runPlay(plan, {});
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += outcome.frames * kStep;
    }
    state.counters["game s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x real time"] = gameSeconds / realSeconds;
}
BENCHMARK(BM_AutoplayMatch)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
