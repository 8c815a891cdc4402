/*
 * Passes each iOS haptic call straight to the host with its argument unchanged; with the bodies
 * here, the header needs no include of the iOS host.
 */
#include "haptics/HapticInterfaces.h"

#include "engine/platform/IOSHapticHost.h"

namespace Vexlo {

void HapticIOSInterface::nativeHapticFeedeback(int type) { engine::IOSHapticHost::_nativeHapticFeedback(type); }
bool HapticIOSInterface::nativeHapticIsSupport() { return engine::IOSHapticHost::_nativeHapticIsSupport(); }
void HapticIOSInterface::nativeHapticEnable() { engine::IOSHapticHost::_nativeHapticEnable(); }
void HapticIOSInterface::nativeHapticDisable() { engine::IOSHapticHost::_nativeHapticDisable(); }

}  // namespace Vexlo
