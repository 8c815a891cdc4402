/*
 * Gives each record a colour and lifetime by strength when it is made, then works out its age from
 * the engine clock on every query, so no per-frame update is needed.
 */
#include "haptics/HapticDebugger.h"

#include <algorithm>

#include "engine/runtime/Time.h"

namespace Vexlo {

HapticFeedbackData::HapticFeedbackData(HapticFeedbackType feedbackType)
    : type(feedbackType), startTime(engine::Time::time()), lifeTime(1.0f), color(engine::Color::white()) {
    switch (feedbackType) {
        case HapticFeedbackType::FeedbackHeavy:
            color = engine::Color::red(), lifeTime = 0.45f;
            break;
        case HapticFeedbackType::FeedbackMedium:
            color = engine::Color::yellow(), lifeTime = 0.35f;
            break;
        case HapticFeedbackType::FeedbackLight:
            color = engine::Color::green(), lifeTime = 0.25f;
            break;
        // The remaining types keep white and one second from the initialiser list.
        default:
            break;
    }
}

bool HapticFeedbackData::isComplete() const { return engine::Time::time() - startTime > lifeTime; }

engine::Rect HapticFeedbackData::debugRect(int index) const {
    // Clamping stops the side going negative once the life is over. A heavy record 0.225 s old has
    // p = 0.5, so at index 2 it gives x 225, y 25 and side 50.
    const float p = std::clamp((engine::Time::time() - startTime) / lifeTime, 0.0f, 1.0f);
    const float side = 100.0f - 100.0f * p;
    return {50.0f * p + 100.0f * static_cast<float>(index), 50.0f * p, side, side};
}

}  // namespace Vexlo
