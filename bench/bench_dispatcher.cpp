// Costs of the event dispatcher: global, local and propagated sends, and registration.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "core/Dispatcher.h"
#include "core/VexloExtensions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace {

using Vexlo::Event;
using Vexlo::EventHandler;
using Vexlo::VexloExtensions;

// The handler only adds one to a counter, so the measured time is nearly all delivery.
struct Listener : engine::Component {
    int calls = 0;
    void onEvent(engine::Object*, Event<float>&) { ++calls; }
    // Builds a new handler on each call. BM_AddRemove passes one to the add and another to the
    // remove, equal in object and method.
    EventHandler<float> handler() { return {this, &Listener::onEvent}; }
};

/// An engine with a dispatcher, torn down at the end of the benchmark.
struct Bed {
    // The engine is created before the scene objects, and the dispatcher before any listener is
    // registered.
    Bed() {
        engine::Log::setConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>();
        dispatcher = &engine::SceneObject::create("Dispatcher").addComponent<Vexlo::Dispatcher>();
        sender = &engine::SceneObject::create("Sender").addComponent<Listener>();
    }
    Listener& listener(engine::Transform* parent = nullptr) {
        return engine::SceneObject::create("Listener", parent).addComponent<Listener>();
    }
    // The only owning member; the two pointers below refer to components in the scene and are not
    // deleted here.
    std::unique_ptr<engine::Engine> engine;
    Vexlo::Dispatcher* dispatcher = nullptr;
    Listener* sender = nullptr;
};

using bench::AllocationMeter;

void BM_GlobalSend(benchmark::State& state) {
    Bed bed;
    for (int i = 0; i < state.range(0); ++i) {
        Listener& l = bed.listener();
        VexloExtensions::addListener<float>(l, "LEVEL_LOADED", l.handler());
    }
    // The event and the sender reference are built once and reused, so their construction is not
    // part of the timed loop.
    Event<float> e("LEVEL_LOADED", 1.0f);
    const engine::Ref<engine::Component> sender(bed.sender);
    VexloExtensions::dispatchEvent<float>(sender, e);  // warm the snapshot buffer
    // Takes its starting count here, after the setup and the warm-up send, and reports when it is
    // destroyed. It must therefore be declared after everything that should not be counted.
    AllocationMeter meter(state);
    for (auto _ : state) VexloExtensions::dispatchEvent<float>(sender, e);
}
BENCHMARK(BM_GlobalSend)->Arg(1)->Arg(10)->Arg(100);

/// The yardstick for a send: the same listeners called through a plain vector of std::function.
void BM_StdFunctionVector(benchmark::State& state) {
    Bed bed;
    std::vector<std::function<void(engine::Object*, Event<float>&)>> calls;
    for (int i = 0; i < state.range(0); ++i) {
        Listener& l = bed.listener();
        // Captures the listener by reference, which holds because the bed outlives the calls.
        calls.emplace_back([&l](engine::Object* sender, Event<float>& e) { l.onEvent(sender, e); });
    }
    Event<float> e("LEVEL_LOADED", 1.0f);
    engine::Object* sender = bed.sender;
    AllocationMeter meter(state);
    for (auto _ : state) {
        for (auto& call : calls) call(sender, e);
        // Makes the compiler treat the call counters as observed, so it cannot merge the
        // increments of several iterations into one.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StdFunctionVector)->Arg(1)->Arg(10)->Arg(100);

void BM_LocalSend(benchmark::State& state) {
    Bed bed;
    // Ten listeners for the same name on other objects, while the local send is aimed at the one
    // registered on the sender itself.
    for (int i = 0; i < 10; ++i) {
        Listener& l = bed.listener();
        VexloExtensions::addListener<float>(l, "HIT", l.handler());
    }
    VexloExtensions::addListener<float>(*bed.sender, "HIT", bed.sender->handler());
    Event<float> e("HIT", 1.0f);
    const engine::Ref<engine::Component> sender(bed.sender);
    // No send comes before the meter, so whatever the first send allocates is counted and spread
    // over the iterations.
    AllocationMeter meter(state);
    for (auto _ : state) VexloExtensions::dispatchEvent<float>(sender, e, true);
}
BENCHMARK(BM_LocalSend);

void BM_Propagate(benchmark::State& state) {
    Bed bed;
    engine::Transform* parent = nullptr;
    std::vector<Listener*> chain;
    // The bound is inclusive: an argument of 10 makes 11 listeners, each the parent of the next,
    // so the leaf has ten ancestors.
    for (int i = 0; i <= state.range(0); ++i) {
        Listener& l = bed.listener(parent);
        VexloExtensions::addListener<float>(l, "CONTACT", l.handler());
        parent = &l.transform();
        chain.push_back(&l);
    }
    Event<float> e("CONTACT", 1.0f);
    // The last listener created is the deepest, which gives the event the whole chain above it.
    const engine::Ref<engine::Component> leaf(chain.back());
    AllocationMeter meter(state);
    for (auto _ : state) VexloExtensions::propagateEvent<float>(leaf, e);
}
BENCHMARK(BM_Propagate)->Arg(10);

void BM_AddRemove(benchmark::State& state) {
    Bed bed;
    Listener& l = bed.listener();
    Listener& other = bed.listener();
    VexloExtensions::addListener<float>(other, "E", other.handler());  // keeps the name's table alive
    AllocationMeter meter(state);
    // Each iteration removes what it added, so the table does not grow with the number of
    // iterations. The reported time and allocations are for the pair.
    for (auto _ : state) {
        VexloExtensions::addListener<float>(l, "E", l.handler());
        VexloExtensions::removeListener<float>(l, "E", l.handler());
    }
}
BENCHMARK(BM_AddRemove);

}  // namespace

BENCHMARK_MAIN();
