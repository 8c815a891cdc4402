// Localization at start-up with large tables: reading a keys table and one language table of N
// rows, then translating every key. The cost grows with N, not with N squared.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/platform/SystemLocale.h"
#include "engine/runtime/Engine.h"
#include "localization/Localization.h"
#include "localization/LocalizationData.h"

namespace {

struct Tables {
    std::string keys, translations;
};

/// N rows; the translations in the opposite order of the keys, as tables edited apart end up.
Tables makeTables(int rows) {
    Tables t;
    for (int i = 0; i < rows; ++i) t.keys += std::to_string(i) + ",KEY_" + std::to_string(i) + "\n";
    for (int i = rows - 1; i >= 0; --i) t.translations += std::to_string(i) + ",Text " + std::to_string(i) + "\n";
    return t;
}

void BM_InitAndTranslateEveryKey(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const int rows = static_cast<int>(state.range(0));
    const Tables tables = makeTables(rows);
    engine::Engine engine;
    (void)engine::SystemLocale::setOverride("de_DE");
    engine::TextAsset keys("Keys", tables.keys);
    engine::TextAsset german("de", tables.translations);
    Vexlo::LocalizationData data;
    data.keys = &keys;
    data.csvFiles.emplace_back(&german);
    for (auto _ : state) {
        Vexlo::Localization::init(data);
        for (int i = 0; i < rows; ++i)
            benchmark::DoNotOptimize(Vexlo::Localization::localized("KEY_" + std::to_string(i)));
        Vexlo::Localization::reset();
    }
    state.SetComplexityN(rows);
    (void)engine::SystemLocale::setOverride("");
}
BENCHMARK(BM_InitAndTranslateEveryKey)
    ->RangeMultiplier(4)
    ->Range(3125, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
