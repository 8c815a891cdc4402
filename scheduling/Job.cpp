/*
 * Names a job's conditions, builds the key under which its progress is stored, and passes the job
 * to its listeners. The condition names become part of that key, which ties the naming functions
 * to stored data. Delivery gives the listeners a shared continuation that takes effect once,
 * however many of them call it.
 */
#include "scheduling/Job.h"

#include <memory>

#include "engine/reflect/ReflectDefine.h"
#include "scheduling/TimeBasedActionManager.h"

namespace Vexlo {

// These strings end up in stored keys; changing one makes earlier records unreachable.
const char* conditionTypeName(Condition::Type type) {
    switch (type) {
        case Condition::Type::ONE_TIME: return "ONE_TIME";
        case Condition::Type::FREQUENCY: return "FREQUENCY";
        case Condition::Type::NONE: break;
    }
    return "NONE";
}

const char* oneTimeConditionName(Condition::OneTimeConditions condition) {
    switch (condition) {
        case Condition::OneTimeConditions::MIN_LEVEL: return "MIN_LEVEL";
        case Condition::OneTimeConditions::PLAY_TIME: return "PLAY_TIME";
        case Condition::OneTimeConditions::AFTER_DAYS: return "AFTER_DAYS";
        case Condition::OneTimeConditions::NONE: break;
    }
    return "NONE";
}

const char* frequencyConditionName(Condition::FrequencyConditions condition) {
    switch (condition) {
        case Condition::FrequencyConditions::LEVEL_BASED: return "LEVEL_BASED";
        case Condition::FrequencyConditions::PLAY_TIME: return "PLAY_TIME";
        case Condition::FrequencyConditions::AFTER_DAYS: return "AFTER_DAYS";
        case Condition::FrequencyConditions::NONE: break;
    }
    return "NONE";
}

std::string Job::GetKey() const {
    std::string key = TimeBasedActionManager::TAG + jobKey + conditionTypeName(condition.conditionType);
    if (condition.conditionType == Condition::Type::FREQUENCY) key += frequencyConditionName(condition.frequencyCondition);
    if (condition.conditionType == Condition::Type::ONE_TIME) key += oneTimeConditionName(condition.oneTimeCondition);
    return key;
}

bool OnJobCompletedEvent::hasListeners() const {
    if (!calls.empty()) return true;
    for (const auto& listener : listeners)
        if (listener) return true;
    return false;
}

void OnJobCompletedEvent::invoke(const std::function<void()>& done) const {
    // Several listeners share one continuation: only its first call moves the queue on.
    auto once = std::make_shared<bool>(false);
    auto continueOnce = [once, done] {
        if (*once) return;
        *once = true;
        if (done) done();
    };
    // Adding to calls during the loop could reallocate the vector and invalidate the iteration; a
    // call added now is first used by the next invoke.
    const auto copies = calls;  // a listener may add listeners
    for (const auto& call : copies)
        if (call) call(continueOnce);
    for (const auto& listener : listeners)
        if (auto* performer = dynamic_cast<IJobListener*>(listener.get())) performer->onJobComplete(continueOnce);
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::Condition)
ENGINE_REFLECT_DEFINE(Vexlo::OnJobCompletedEvent)
ENGINE_REFLECT_DEFINE(Vexlo::Job)
