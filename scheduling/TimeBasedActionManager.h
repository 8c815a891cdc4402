#pragma once
// Runs authored jobs (offers, prompts, hints) at fitting moments. When a screen kind is entered
// ("ON_JOB_SCENE_CHANGE" with a JobScene), that kind's jobs whose conditions hold are queued and
// run one after another: each job's listeners get a callback that starts the next one.
// Completion is remembered in the preference store under the job's key, so one-time jobs do not
// come back and level-based jobs run at most once per level.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventSubscriptions.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "scheduling/Job.h"

namespace Vexlo {

/// The player's progress as the manager sees it; the adopting code keeps it up to date.
struct TimebasedData {
    int32_t level = 0;
    /// Unix time stamp in seconds from which play time is counted.
    int64_t initialPlayTime = 0;
    ENGINE_REFLECT_STRUCT(TimebasedData, "Vexlo.TimebasedData", level, initialPlayTime)
};

class TimeBasedActionManager : public engine::Component {
public:
    static inline const std::string TAG = "TimeBasedAction_";

    TimebasedData dataSo;
    std::vector<Job> jobs;

    TimeBasedActionManager();
    void onEnable() override;
    void onDisable() override;

    void checkJobs(engine::Object* sender, Event<JobScene>& e);
    /// Runs the next queued job, if any.
    void CheckPendingJobs();

    /// Jobs waiting, first to run first (indices into `jobs`).
    [[nodiscard]] const std::deque<size_t>& pendingJobs() const { return _pendingJobs; }
    /// True when the key can be stored: no control characters, valid UTF-8.
    [[nodiscard]] static bool isUsableKey(const std::string& jobKey);

private:
    bool passes(const Job& job, size_t index) const;
    bool checkIntervalCondition(const Job& job) const;
    static bool checkInternetCondition(const Job& job);
    bool isQueued(size_t index) const;

    std::deque<size_t> _pendingJobs;

    Vexlo::EventSubscriptions _subscriptions;

public:
    ENGINE_REFLECT(TimeBasedActionManager, "Vexlo.TimeBasedActionManager", engine::Component, dataSo, jobs)
};

}  // namespace Vexlo
