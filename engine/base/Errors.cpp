#include "engine/base/Errors.h"

#include <pthread.h>

namespace engine {

namespace {
// Captured at start-up, which runs on the main thread.
const pthread_t kMainThread = pthread_self();
}  // namespace

std::string currentThreadName() {
    if (pthread_equal(pthread_self(), kMainThread)) return {};
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

}  // namespace engine
