/*
 * Logs haptic calls in state shared by the whole process and drives no hardware. Enable and
 * Disable are only logged: they change neither the support answer nor the logging of later
 * feedback.
 */
#include "engine/platform/IOSHapticHost.h"

#include "engine/base/BoundedLog.h"

namespace engine {

namespace {
struct HostState {
    BoundedLog<IOSHapticHost::Record> calls{IOSHapticHost::kCallLogCapacity};
    bool supported = false;
};
HostState& state() {
    static HostState s;
    return s;
}
}  // namespace

void IOSHapticHost::_nativeHapticFeedback(int type) { state().calls.push({Call::Feedback, type}); }
bool IOSHapticHost::_nativeHapticIsSupport() {
    state().calls.push({Call::IsSupport, 0});
    return state().supported;
}
void IOSHapticHost::_nativeHapticEnable() { state().calls.push({Call::Enable, 0}); }
void IOSHapticHost::_nativeHapticDisable() { state().calls.push({Call::Disable, 0}); }
void IOSHapticHost::setSupported(bool supported) { state().supported = supported; }
const std::vector<IOSHapticHost::Record>& IOSHapticHost::calls() { return state().calls.entries(); }
// The fresh state takes its members' initial values: an empty log of the same capacity, and no
// support.
void IOSHapticHost::reset() { state() = {}; }

}  // namespace engine
