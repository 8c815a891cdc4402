/*
 * Lets simulated steps through at intervals measured from the last accepted one.
 */
#include "app/scenes/FakeLoading.h"

#include "engine/base/Random.h"
#include "engine/runtime/Time.h"

namespace Vexlo {

bool FakeLoading::isReady() {
    const float now = engine::Time::time();
    // With a last step at 10.00 and a wait of 0.04, a call at 10.03 returns false and one at 10.05
    // returns true.
    if (now < _lastTime + _waitForSec) return false;
    _lastTime = now;
    _waitForSec = _getRandomTime();
    return true;
}

float FakeLoading::_getRandomRatio() const {
    return _currentRatio <= 0.5f ? engine::Random::range(0.1f, 0.15f) : engine::Random::range(0.01f, 0.03f);
}

float FakeLoading::_getRandomTime() const {
    return _currentRatio <= 0.8f ? 0.0f : engine::Random::range(0.016f, 0.05f);
}

}  // namespace Vexlo
