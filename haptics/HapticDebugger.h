#pragma once
// The debugging overlay declared beside the haptic manager. Its Feedback does nothing, so no
// record is ever made or drawn; the record keeps its timing rule for whoever turns it on.

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "haptics/HapticFeedbackType.h"

namespace Vexlo {

class HapticFeedbackData {
public:
    explicit HapticFeedbackData(HapticFeedbackType feedbackType);
    HapticFeedbackType type;
    /// Seconds since start when made.
    float startTime;
    float lifeTime;
    engine::Color color;
    /// More than `lifeTime` seconds have passed since `startTime`.
    [[nodiscard]] bool isComplete() const;
    /// The square a record would be drawn in at `index`, shrinking to its centre over its life.
    [[nodiscard]] engine::Rect debugRect(int index) const;
};

class HapticDebugger : public engine::Component {
public:
    void start() override { _lastFeedbacks.clear(); }
    void Feedback(HapticFeedbackType) {}

private:
    std::vector<HapticFeedbackData> _lastFeedbacks;
};

}  // namespace Vexlo
