/*
 * Turns static haptic calls into calls on the live instance, where single feedbacks and timed
 * sequences all end in `feedback`. That method checks the on/off switch each time, so switching
 * off silences a running sequence without stopping it, and switching on again lets its remaining
 * beats through. Each kind of sequence has its own task handle, so starting one replaces just its
 * own kind and different kinds can overlap.
 */
#include "haptics/HapticManager.h"

#include "engine/platform/GamepadRumble.h"
#include "haptics/HapticInterfaces.h"

namespace Vexlo {

void HapticManager::Feedback(HapticFeedbackType type) {
    if (HapticManager* manager = instance()) manager->feedback(type);
}
void HapticManager::Repeat(HapticFeedbackType type, float count, float interval) {
    if (HapticManager* manager = instance()) manager->repeat(type, count, interval);
}
void HapticManager::CreateCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals) {
    if (HapticManager* manager = instance()) manager->createCustom(types, intervals);
}
void HapticManager::StartHaptic(HapticFeedbackType type, float interval) {
    if (HapticManager* manager = instance()) manager->startHaptic(type, interval);
}
void HapticManager::StopHaptic() {
    if (HapticManager* manager = instance()) manager->stopHaptic();
}

void HapticManager::feedback(HapticFeedbackType type) {
    if (!_isActive) return;
    if (HapticDebugger* debugger = _debugger.get()) debugger->Feedback(type);
    const int value = static_cast<int>(type);
    // Any platform but Android takes the iOS path. The type crosses over as its integer, so the
    // enum's numbering must not change.
    if (_platform == Platform::Android)
        HapticAndroidInterface::nativeHapticFeedeback(value);
    else
        HapticIOSInterface::nativeHapticFeedeback(value);
    if (_gamepadRumble) {
        const Rumble rumble = rumbleFor(type);
        engine::GamepadRumble::rumble(rumble.low, rumble.high, rumble.milliseconds);
    }
}

HapticManager::Rumble HapticManager::rumbleFor(HapticFeedbackType type) {
    switch (type) {
        case HapticFeedbackType::FeedbackLight:
            return {0.25f, 0.35f, 40};
        case HapticFeedbackType::FeedbackMedium:
            return {0.45f, 0.55f, 60};
        case HapticFeedbackType::FeedbackHeavy:
            return {0.85f, 1.0f, 90};
        case HapticFeedbackType::FeedbackSoft:
            return {0.2f, 0.1f, 50};
        case HapticFeedbackType::FeedbackRigid:
            return {0.5f, 0.8f, 30};
        case HapticFeedbackType::FeedbackSuccess:
            return {0.3f, 0.5f, 175};
        case HapticFeedbackType::FeedbackWarning:
            return {0.5f, 0.7f, 250};
        case HapticFeedbackType::FeedbackError:
            return {1.0f, 1.0f, 400};
        case HapticFeedbackType::FeedbackSelection:
            return {0.1f, 0.2f, 20};
    }
    // Reached only by a value outside the enum, such as one cast from an integer. With no default
    // case above, a compiler can warn when a new type is left out.
    return {0.3f, 0.3f, 40};
}

engine::Task HapticManager::repeatTask(HapticFeedbackType type, float count, float interval) {
    // Comparing as float is what rounds a fraction up: 2.5 lets i = 0, 1 and 2 through, three
    // feedbacks, while zero or a negative count gives none. The wait follows each feedback, so the
    // task ends one interval after the last.
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        feedback(type);
        co_await engine::seconds(interval);
    }
}

// The lists are taken by value because the coroutine outlives the call that made it; references
// could dangle after the first wait.
engine::Task HapticManager::customTask(std::vector<HapticFeedbackType> types, std::vector<float> intervals) {
    for (size_t i = 0; i < types.size(); ++i) {
        // Delays add up: 0.5 and 0.2 play at about 0.5 s and 0.7 s. The unchecked index relies on
        // `createCustom` having compared the lengths.
        co_await engine::seconds(intervals[i]);
        feedback(types[i]);
    }
}

// Has no end of its own: it runs until its handle is stopped, by `stopHaptic` or by the next
// `startHaptic`.
engine::Task HapticManager::repetitionTask(HapticFeedbackType type, float interval) {
    for (;;) {
        feedback(type);
        co_await engine::seconds(interval);
    }
}

void HapticManager::repeat(HapticFeedbackType type, float count, float interval) {
    // Stopped first, while the handle still refers to the old task.
    _repeatTask.stop();
    _repeatTask = engine::startTask(*this, repeatTask(type, count, interval));
}

void HapticManager::createCustom(const std::vector<HapticFeedbackType>& types, const std::vector<float>& intervals) {
    if (types.size() != intervals.size()) throw std::invalid_argument(kMismatchedPatternError);
    _customTask.stop();
    _customTask = engine::startTask(*this, customTask(types, intervals));
}

void HapticManager::startHaptic(HapticFeedbackType type, float interval) {
    _conditionalRepetableTask.stop();
    _conditionalRepetableTask = engine::startTask(*this, repetitionTask(type, interval));
}

// Repeats and custom patterns have other handles and play on.
void HapticManager::stopHaptic() { _conditionalRepetableTask.stop(); }

bool HapticManager::isSupport() const {
    return _platform == Platform::Android ? HapticAndroidInterface::nativeHapticIsSupport()
                                          : HapticIOSInterface::nativeHapticIsSupport();
}

}  // namespace Vexlo
