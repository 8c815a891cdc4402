#pragma once
// An authored scheduled action: its screen kind, its condition and the listeners that perform it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace Vexlo {

enum class JobScene : int32_t { MENU = 0, INGAME = 1, ENDGAME = 2 };

struct Condition {
    enum class Type : int32_t { NONE = 0, ONE_TIME = 1, FREQUENCY = 2 };
    enum class OneTimeConditions : int32_t { NONE = 0, MIN_LEVEL = 1, PLAY_TIME = 2, AFTER_DAYS = 3 };
    enum class FrequencyConditions : int32_t { NONE = 0, LEVEL_BASED = 1, PLAY_TIME = 2, AFTER_DAYS = 3 };

    Type conditionType = Type::NONE;
    OneTimeConditions oneTimeCondition = OneTimeConditions::NONE;
    FrequencyConditions frequencyCondition = FrequencyConditions::NONE;

    ENGINE_REFLECT_STRUCT(Condition, "Vexlo.Condition", conditionType, oneTimeCondition, frequencyCondition)
};

const char* conditionTypeName(Condition::Type type);
const char* oneTimeConditionName(Condition::OneTimeConditions condition);
const char* frequencyConditionName(Condition::FrequencyConditions condition);

/// A component that performs a job. It calls `done` once when its action is over (at once or
/// later); until then the next queued job waits.
class IJobListener {
public:
    virtual ~IJobListener() = default;
    virtual void onJobComplete(std::function<void()> done) = 0;
};

/// The listeners of a job: components bound in the document (each an IJobListener) and calls
/// added in code.
struct OnJobCompletedEvent {
    std::vector<engine::Ref<engine::Component>> listeners;
    std::vector<std::function<void(std::function<void()>)>> calls;

    [[nodiscard]] bool hasListeners() const;
    /// Every live listener and call gets `done`; the first to call it continues the queue.
    void invoke(const std::function<void()>& done) const;
    void addListener(std::function<void(std::function<void()>)> call) { calls.push_back(std::move(call)); }

    ENGINE_REFLECT_STRUCT(OnJobCompletedEvent, "Vexlo.OnJobCompletedEvent", listeners)
};

struct Job {
    Condition condition;
    JobScene jobScene = JobScene::MENU;
    std::string jobKey = "key_???";
    int32_t groupId = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    /// Minutes.
    float minPlayTime = 0.0f;
    int32_t afterDays = 0;
    int32_t levelInterval = 0;
    bool connectionNeeds = false;
    bool expend = false;
    OnJobCompletedEvent onJobComplete;

    /// "TimeBasedAction_" + jobKey + the condition's names ("TimeBasedAction_key_???ONE_TIMEMIN_LEVEL").
    [[nodiscard]] std::string GetKey() const;

    ENGINE_REFLECT_STRUCT(Job, "Vexlo.Job", condition, jobScene, jobKey, groupId, minLevel, maxLevel, minPlayTime,
                          afterDays, levelInterval, connectionNeeds, expend, onJobComplete)
};

}  // namespace Vexlo
