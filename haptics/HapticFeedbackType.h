#pragma once
// The framework's feedback types; they travel to the platforms as their integer values.

namespace Vexlo {

enum class HapticFeedbackType {
    FeedbackLight = 0,
    FeedbackMedium = 1,
    FeedbackHeavy = 2,
    FeedbackSoft = 3,
    FeedbackRigid = 4,
    FeedbackSuccess = 5,
    FeedbackWarning = 6,
    FeedbackError = 7,
    FeedbackSelection = 8,
};

}  // namespace Vexlo
