/*
 * Keeps the vertical sync count in a function-local static that starts at 1 and is clamped on
 * write.
 */
#include "engine/runtime/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
int& vSync() {
    static int count = 1;
    return count;
}
}  // namespace

int QualitySettings::vSyncCount() { return vSync(); }

void QualitySettings::setVSyncCount(int count) { vSync() = std::clamp(count, 0, 4); }

}  // namespace engine
