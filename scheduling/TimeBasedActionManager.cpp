/*
 * Decides which authored jobs are due when a scene kind is announced, and runs them one after
 * another. The scene event leads to checkJobs, which queues the indices of matching jobs and then
 * starts the front one. That job's listeners receive a continuation that takes the next index from
 * the queue. Preferences remember what has run, under the job's key: 1 for one-time jobs, the
 * level for level-based ones. The conditions read those records back, so the values written and
 * tested have to stay in step.
 */
#include "scheduling/TimeBasedActionManager.h"

#include <algorithm>
#include <cstdio>

#include "core/VexloConstants.h"
#include "engine/base/Log.h"
#include "engine/platform/Network.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/storage/Preferences.h"
#include "util/common/Utils.h"

namespace Vexlo {

namespace {

/// The key with control characters and bytes above 0x7e shown as \xNN, so the log line is readable.
std::string printable(const std::string& key) {
    std::string shown;
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f) {
            shown += static_cast<char>(c);
        } else {
            // The longest result, such as \x1f, needs four characters and a terminator, which
            // fits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace

bool TimeBasedActionManager::isUsableKey(const std::string& jobKey) {
    // The unsigned type matters: where char is signed, the bytes of non-ASCII text would be
    // negative and count as below 0x20.
    for (unsigned char c : jobKey)
        if (c < 0x20 || c == 0x7f) return false;
    // Tested with the tag in front, since the stored key starts with it.
    return engine::PreferenceStore::isStorableKey(TAG + jobKey);
}

TimeBasedActionManager::TimeBasedActionManager() {
    // Sets up the handler; onEnable and onDisable control when it is subscribed.
    _subscriptions.on(VexloConstants::Events::ON_JOB_SCENE_CHANGE, this, &TimeBasedActionManager::checkJobs);
}

void TimeBasedActionManager::onEnable() { _subscriptions.subscribe(*this); }

void TimeBasedActionManager::onDisable() { _subscriptions.unsubscribe(); }

// Jobs are identified by their index in the jobs list. A job leaves the queue before its listeners
// run, so a running job no longer counts as queued.
bool TimeBasedActionManager::isQueued(size_t index) const {
    return std::find(_pendingJobs.begin(), _pendingJobs.end(), index) != _pendingJobs.end();
}

// A job that needs no connection passes without asking for the network state.
bool TimeBasedActionManager::checkInternetCondition(const Job& job) {
    return !job.connectionNeeds || engine::Network::reachability() != engine::NetworkReachability::NotReachable;
}

bool TimeBasedActionManager::checkIntervalCondition(const Job& job) const {
    const int32_t level = dataSo.level;
    const int32_t distance = level - job.minLevel;
    // C++'s % truncates toward zero like the rule wants; an interval of 0 keeps the distance.
    const int32_t rest = job.levelInterval == 0 ? distance : distance % job.levelInterval;
    // With minLevel 3 and interval 5, level 13 has distance 10 and rest 0 and goes on, while level
    // 14 leaves 1 and is refused. An interval of 0 admits minLevel alone.
    if (rest != 0) return false;
    // The stored value is the level of the last run, so repeated scene events at one level don't
    // queue the job again.
    if (engine::Preferences::getInt(job.GetKey()) == level) return false;
    // The upper limit is exclusive: maxLevel 20 allows level 19 and refuses 20. Zero means no
    // limit.
    if (job.maxLevel != 0 && level >= job.maxLevel) return false;
    // One waiting job blocks this one if they share a nonzero group; group 0 stands for no group.
    if (job.groupId != 0)
        for (size_t queued : _pendingJobs)
            if (jobs[queued].groupId == job.groupId) return false;
    return true;
}

// Tells whether a job is due now. One-time jobs are refused once their record is 1, and
// combinations without a branch here, such as those with AFTER_DAYS, never pass.
bool TimeBasedActionManager::passes(const Job& job, size_t) const {
    using Type = Condition::Type;
    const Condition& c = job.condition;
    if (c.conditionType == Type::ONE_TIME && c.oneTimeCondition == Condition::OneTimeConditions::MIN_LEVEL)
        return engine::Preferences::getInt(job.GetKey()) != 1 && dataSo.level >= job.minLevel && checkInternetCondition(job);
    if (c.conditionType == Type::ONE_TIME && c.oneTimeCondition == Condition::OneTimeConditions::PLAY_TIME)
        return engine::Preferences::getInt(job.GetKey()) != 1 &&
               job.minPlayTime <= static_cast<float>(Utility::Utils::getMinutesFrom(dataSo.initialPlayTime)) &&
               checkInternetCondition(job);
    if (c.conditionType == Type::FREQUENCY && c.frequencyCondition == Condition::FrequencyConditions::LEVEL_BASED)
        return checkIntervalCondition(job) && checkInternetCondition(job);
    // This pair depends on no level, record or connection, so it is due at each event for its
    // scene.
    if (c.conditionType == Type::NONE && c.frequencyCondition == Condition::FrequencyConditions::LEVEL_BASED) return true;
    return false;
}

void TimeBasedActionManager::checkJobs(engine::Object*, Event<JobScene>& e) {
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (job.jobScene != e.data()) continue;
        // Checked before passes, which looks up preferences with this key.
        if (!isUsableKey(job.jobKey)) {
            engine::Log::warning("[TimeBasedActionManager::checkJobs] Job key '" + printable(job.jobKey) +
                                 "' holds characters a preference key cannot keep (control characters or invalid "
                                 "UTF-8); the job is skipped.");
            continue;
        }
        // Queued at once, so later jobs in this same loop see it in their group check; within a
        // group, list order decides.
        if (!isQueued(i) && passes(job, i)) _pendingJobs.push_back(i);
    }
    CheckPendingJobs();
}

void TimeBasedActionManager::CheckPendingJobs() {
    if (_pendingJobs.empty()) return;
    const size_t index = _pendingJobs.front();
    // Removed before the listeners run, because one may call the continuation immediately and
    // re-enter this method, which then has to find the next job in front.
    _pendingJobs.pop_front();
    if (index >= jobs.size()) return;
    const Job& job = jobs[index];
    using Type = Condition::Type;
    const Condition& c = job.condition;
    // Recorded before the job runs: a job cut short by the application's end still counts as done.
    if (c.conditionType == Type::FREQUENCY && c.frequencyCondition == Condition::FrequencyConditions::LEVEL_BASED)
        engine::Preferences::setInt(job.GetKey(), dataSo.level);
    if (c.conditionType == Type::ONE_TIME && (c.oneTimeCondition == Condition::OneTimeConditions::MIN_LEVEL ||
                                               c.oneTimeCondition == Condition::OneTimeConditions::PLAY_TIME))
        engine::Preferences::setInt(job.GetKey(), 1);
    if (!job.onJobComplete.hasListeners()) return;
    // A listener may finish long after this call, so the continuation holds a Ref and tests it
    // instead of relying on a raw this pointer.
    engine::Ref<TimeBasedActionManager> self(this);
    job.onJobComplete.invoke([self] {
        if (self) self->CheckPendingJobs();
    });
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::TimebasedData)
ENGINE_REFLECT_DEFINE(Vexlo::TimeBasedActionManager)
