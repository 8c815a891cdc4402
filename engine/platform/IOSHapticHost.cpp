#include "engine/platform/IOSHapticHost.h"

namespace engine {

namespace {
struct HostState {
    std::vector<IOSHapticHost::Record> calls;
    bool supported = false;
};
HostState& state() {
    static HostState s;
    return s;
}
}  // namespace

void IOSHapticHost::_nativeHapticFeedback(int type) { state().calls.push_back({Call::Feedback, type}); }
bool IOSHapticHost::_nativeHapticIsSupport() {
    state().calls.push_back({Call::IsSupport, 0});
    return state().supported;
}
void IOSHapticHost::_nativeHapticEnable() { state().calls.push_back({Call::Enable, 0}); }
void IOSHapticHost::_nativeHapticDisable() { state().calls.push_back({Call::Disable, 0}); }
void IOSHapticHost::setSupported(bool supported) { state().supported = supported; }
const std::vector<IOSHapticHost::Record>& IOSHapticHost::calls() { return state().calls; }
void IOSHapticHost::reset() { state() = {}; }

}  // namespace engine
