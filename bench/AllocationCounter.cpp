/*
 * Replaces the global plain and array new so that each call adds one to a per-thread counter,
 * which callers read twice and subtract.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local uint64_t t_allocations = 0;
}

namespace bench {
uint64_t allocationCount() { return t_allocations; }
}  // namespace bench

void* operator new(std::size_t size) {
    ++t_allocations;
    // malloc(0) may return null, which would look like a failure, so one byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
