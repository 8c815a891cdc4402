#pragma once
// Counts heap allocations of the benchmark program (global operator new is replaced).

#include <cstdint>

namespace bench {

/// Allocations made so far by this thread.
uint64_t allocationCount();

}  // namespace bench
