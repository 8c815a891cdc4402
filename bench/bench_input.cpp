// Touch input with many fingers: sixty replayed frames in which N fingers hold or move, each
// frame matched against the previous one by finger id. The cost grows with N, not N squared.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr int kFrames = 60;

engine::InputRecording manyFingers(int fingers) {
    engine::InputRecording recording;
    for (int frame = 0; frame < kFrames; ++frame) {
        std::vector<engine::RawTouch> touches;
        touches.reserve(static_cast<size_t>(fingers));
        // Every other finger moves each frame; the list runs backwards on odd frames.
        for (int i = 0; i < fingers; ++i) {
            const int id = frame % 2 == 0 ? i : fingers - 1 - i;
            touches.push_back({id, engine::Vector2(static_cast<float>(id % 2 == 0 ? frame : 0), 1.0f)});
        }
        recording.addFrame(touches);
    }
    return recording;
}

void BM_PollSixtyFramesOfManyFingers(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const int fingers = static_cast<int>(state.range(0));
    const engine::InputRecording recording = manyFingers(fingers);
    engine::Engine engine;
    for (auto _ : state) {
        engine::Input::setSource(std::make_shared<engine::ReplayInputSource>(recording));
        for (int frame = 0; frame < kFrames; ++frame) engine::Input::poll();
        benchmark::DoNotOptimize(engine::Input::touchCount());
    }
    state.SetComplexityN(fingers);
}
BENCHMARK(BM_PollSixtyFramesOfManyFingers)
    ->RangeMultiplier(4)
    ->Range(1024, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
