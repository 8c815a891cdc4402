#pragma once
// Counts heap allocations of the benchmark program (global operator new is replaced).

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

/// Allocations made so far by this thread.
uint64_t allocationCount();

/// Reports heap allocations per iteration of the timed loop as the "allocs" counter.
class AllocationMeter {
public:
    explicit AllocationMeter(benchmark::State& state) : _state(state), _start(allocationCount()) {}
    ~AllocationMeter() {
        const double n = static_cast<double>(allocationCount() - _start);
        _state.counters["allocs"] = _state.iterations() ? n / static_cast<double>(_state.iterations()) : 0.0;
    }
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

private:
    benchmark::State& _state;
    uint64_t _start;
};

}  // namespace bench
