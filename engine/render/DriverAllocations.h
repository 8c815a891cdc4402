#pragma once
// The system's OpenGL driver keeps some allocations of its set-up (context creation, shader
// compilation, its worker threads) until the process ends, behind stacks the leak checker cannot
// unwind. Calls into the driver hold this guard in sanitizer builds, so the leak check does not
// fail on the driver; allocations made meanwhile are not leak-checked (address errors still are).

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class DriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    // Not defaulted, so a guard held only for its scope reads as used.
    DriverAllocations() {}  // NOLINT(modernize-use-equals-default)
    ~DriverAllocations() {}  // NOLINT(modernize-use-equals-default)
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine
