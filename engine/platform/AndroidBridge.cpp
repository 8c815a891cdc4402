/*
 * Holds the process's one bridge together with a counter that rises whenever the bridge is
 * replaced.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/platform/SimulatedAndroidDevice.h"

namespace engine {

namespace {
struct BridgeState {
    std::shared_ptr<AndroidBridge> bridge;
    int generation = 0;
};
BridgeState& state() {
    static BridgeState s;
    return s;
}
}  // namespace

AndroidBridge& AndroidBridge::current() {
    BridgeState& s = state();
    if (!s.bridge) {
        s.bridge = std::make_shared<SimulatedAndroidDevice>();
        ++s.generation;
    }
    return *s.bridge;
}

// Null is accepted: the next call to current then creates a simulated device and raises the
// counter again.
void AndroidBridge::install(std::shared_ptr<AndroidBridge> bridge) {
    state().bridge = std::move(bridge);
    ++state().generation;
}

// Calling current first lets a pending default device raise the counter before it is read.
int AndroidBridge::generation() {
    (void)current();
    return state().generation;
}

}  // namespace engine
