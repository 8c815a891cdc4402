#pragma once
// Errors the engine raises to callers, and the assert-then-recover helper.

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"

namespace engine {

/// Misuse of an engine API that the caller can act on (bad argument, bad document).
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Name of the current thread; the main thread's name is empty.
std::string currentThreadName();

}  // namespace engine

/// Checks an engine invariant: logs an error and evaluates to false when it does not hold, so the
/// caller can recover (`if (!ENGINE_CHECK(x)) return;`).
#define ENGINE_CHECK(condition) \
    ((condition) ? true : (::engine::Log::error(std::string("[Engine] Check failed: ") + #condition), false))

#if defined(ENGINE_VALIDATE) && ENGINE_VALIDATE
#define ENGINE_VALIDATE_CHECK(condition) ENGINE_CHECK(condition)
#else
#define ENGINE_VALIDATE_CHECK(condition) true
#endif
