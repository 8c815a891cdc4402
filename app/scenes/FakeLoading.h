#pragma once
// The loading bar's simulated progress: quick steps up to one half, small ones up to 0.8, then
// small steps at short random intervals, so the bar looks alive while the real load says little.

namespace Vexlo {

class TransitionAgent;

class FakeLoading {
public:
    explicit FakeLoading(float currentRatio = 0.0f) : _currentRatio(currentRatio) {}

    /// May pass 1; the agent caps what the bar shows.
    [[nodiscard]] float currentRatio() const { return _currentRatio; }
    void updateCurrentRatio(float realRatio) { _currentRatio = realRatio; }
    /// Adds one random step and returns the new ratio.
    float getFakePercentage() {
        _currentRatio += _getRandomRatio();
        return _currentRatio;
    }
    /// True when the next step is due (and then schedules the one after it).
    [[nodiscard]] bool isReady();

    /// 0.1 to 0.15 up to one half, then 0.01 to 0.03.
    [[nodiscard]] float _getRandomRatio() const;
    /// 0 up to 0.8, then 0.016 to 0.05 seconds.
    [[nodiscard]] float _getRandomTime() const;

private:
    friend class TransitionAgent;
    float _currentRatio = 0.0f;
    float _lastTime = 0.0f;
    float _waitForSec = 0.0f;
};

}  // namespace Vexlo
