// Scheduled actions: conditions, the queue, the preference keys and the bad-key case.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/VexloConstants.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Network.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"
#include "scheduling/TimeBasedActionManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vexlo::Condition;
using Vexlo::Job;
using Vexlo::JobScene;
using Vexlo::TimeBasedActionManager;

/// A job performer bound in the document: notes each run and continues at once or when told.
class RecordingPerformer : public engine::Component, public Vexlo::IJobListener {
public:
    // Belongs to the fixture and is shared by its performers, so its order is the order of runs
    // across jobs. It must be set before the first run, as it is used unchecked.
    std::vector<std::string>* runs = nullptr;
    std::string name;
    bool continueAtOnce = true;
    // The manager's continuation, kept when continueAtOnce is false. The next queued job waits
    // until the test calls it.
    std::function<void()> held;
    void onJobComplete(std::function<void()> done) override {
        // The name is noted before done() is called, because done() can run the next job before it
        // returns. Noting it afterwards would list a chain of jobs last first.
        runs->push_back(name);
        if (continueAtOnce) done();
        else held = std::move(done);
    }
};

// Builds a job that repeats by level, counted in steps of interval from minLevel. A maxLevel of 0
// sets no end, while another value is itself left out: start 3, interval 2 and end 7 give 1, 3 and
// 5, but not 7.
Job levelJob(const std::string& key, int minLevel, int interval, int maxLevel = 0, int group = 0) {
    Job job;
    job.jobKey = key;
    job.jobScene = JobScene::ENDGAME;
    job.condition.conditionType = Condition::Type::FREQUENCY;
    job.condition.frequencyCondition = Condition::FrequencyConditions::LEVEL_BASED;
    job.minLevel = minLevel;
    job.levelInterval = interval;
    job.maxLevel = maxLevel;
    job.groupId = group;
    return job;
}

// Builds a job that is due at the first ENDGAME event with a level of minLevel or more, and is
// then marked as done under its preference key.
Job oneTimeLevelJob(const std::string& key, int minLevel) {
    Job job;
    job.jobKey = key;
    job.jobScene = JobScene::ENDGAME;
    job.condition.conditionType = Condition::Type::ONE_TIME;
    job.condition.oneTimeCondition = Condition::OneTimeConditions::MIN_LEVEL;
    job.minLevel = minLevel;
    return job;
}

class TimeBasedActionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The dispatcher comes first, so that it exists when the manager is added and when enter()
        // sends through it.
        makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
        manager = &makeObject("TimeBasedActions").addComponent<TimeBasedActionManager>();
    }
    void TearDown() override {
        // Both overrides are static state and would otherwise carry over into the next test.
        engine::Network::setOverride(std::nullopt);
        engine::LocalClock::setOverride(std::nullopt);
        EngineFixture::TearDown();
    }
    /// Adds the job with a performer that records its runs under `name`.
    RecordingPerformer& add(Job job, const std::string& name) {
        auto& performer = makeObject(name).addComponent<RecordingPerformer>();
        performer.runs = &runs;
        performer.name = name;
        // The listener has to be attached before the job is moved into the manager's list. The
        // parameter is a copy, so the caller's own Job stays without a listener and can be reused.
        job.onJobComplete.listeners.emplace_back(&performer);
        manager->jobs.push_back(std::move(job));
        return performer;
    }
    // Stands in for the game changing screens. The level is set first because the conditions are
    // checked during the dispatch, and when this returns, the jobs that could run have already
    // been noted in runs.
    void enter(JobScene scene, int level) {
        manager->dataSo.level = level;
        Vexlo::Event<JobScene> e(Vexlo::VexloConstants::Events::ON_JOB_SCENE_CHANGE, scene);
        Vexlo::Dispatcher::instance()->dispatch<JobScene>(&manager->sceneObject(), e, false);
    }
    // Sends one ENDGAME event per level, both ends included, and returns the levels at which the
    // named job ran. Clearing runs each time ties a run to its level, so afterwards runs holds
    // just the last level's names. Stored preferences do carry over from level to level.
    std::vector<int> levelsRun(const std::string& name, int from, int to) {
        std::vector<int> levels;
        for (int level = from; level <= to; ++level) {
            runs.clear();
            enter(JobScene::ENDGAME, level);
            if (std::find(runs.begin(), runs.end(), name) != runs.end()) levels.push_back(level);
        }
        return levels;
    }

    TimeBasedActionManager* manager = nullptr;
    std::vector<std::string> runs;
};

TEST_F(TimeBasedActionTest, PreferenceKeysJoinTheTagTheJobKeyAndTheConditionNames) {
    Job job;
    EXPECT_EQ(job.jobKey, "key_???");
    // With type NONE no second condition name is joined on. The other two types add the name of
    // their own condition, without a separator.
    EXPECT_EQ(job.GetKey(), "TimeBasedAction_key_???NONE");
    EXPECT_EQ(oneTimeLevelJob("key_???", 1).GetKey(), "TimeBasedAction_key_???ONE_TIMEMIN_LEVEL");
    EXPECT_EQ(levelJob("rate", 1, 1).GetKey(), "TimeBasedAction_rateFREQUENCYLEVEL_BASED");
    job.condition.conditionType = Condition::Type::ONE_TIME;
    job.condition.oneTimeCondition = Condition::OneTimeConditions::PLAY_TIME;
    job.condition.frequencyCondition = Condition::FrequencyConditions::AFTER_DAYS;  // not part of a one-time key
    EXPECT_EQ(job.GetKey(), "TimeBasedAction_key_???ONE_TIMEPLAY_TIME");
}

TEST_F(TimeBasedActionTest, AOneTimeLevelJobRunsOnceFromItsLevelOnAndIsRememberedAcrossRuns) {
    add(oneTimeLevelJob("offer", 5), "offer");
    // Levels 6 to 9 meet the minimum of 5 too, but the mark stored at level 5 keeps the job from
    // running again.
    EXPECT_EQ(levelsRun("offer", 1, 9), std::vector<int>{5});
    EXPECT_EQ(engine::Preferences::getInt("TimeBasedAction_offerONE_TIMEMIN_LEVEL"), 1);
    // A later run reads the stored key from the file.
    engine::PreferenceStore reopened(engine::DataFolder::path() / engine::PreferenceStore::kFileName);
    EXPECT_EQ(reopened.getInt("TimeBasedAction_offerONE_TIMEMIN_LEVEL"), 1);
}

// A level is due when its distance from the start is a multiple of the interval: for start 3 and
// interval 2, level 1 is at -2 and level 9 at 6, while even levels fall between. The preference
// holds the level of the last run rather than a plain mark, so only a repeat of that same level is
// blocked.
TEST_F(TimeBasedActionTest, ALevelSeriesRunsEveryIntervalOncePerLevelBelowItsEnd) {
    add(levelJob("hint", 3, 2), "hint");
    // No lower bound: level 1 is two steps before the series' start.
    EXPECT_EQ(levelsRun("hint", 1, 9), (std::vector<int>{1, 3, 5, 7, 9}));
    runs.clear();
    enter(JobScene::ENDGAME, 5);
    enter(JobScene::ENDGAME, 5);
    EXPECT_EQ(runs, std::vector<std::string>{"hint"});  // the stored level was 9: level 5 runs once more
    runs.clear();
    enter(JobScene::ENDGAME, 5);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(engine::Preferences::getInt("TimeBasedAction_hintFREQUENCYLEVEL_BASED"), 5);
}

// An interval of 0 cannot serve as a divisor, and such a job is due only at minLevel itself, here
// 4. The capped series ends before 7, so 9 and 11 stay silent as well although they fit the
// interval.
TEST_F(TimeBasedActionTest, AnEndLevelStopsTheSeriesAndAZeroIntervalRunsOnlyAtItsStart) {
    add(levelJob("capped", 3, 2, 7), "capped");
    add(levelJob("single", 4, 0), "single");
    std::vector<std::string> byLevel;
    for (int level = 1; level <= 11; ++level) {
        runs.clear();
        enter(JobScene::ENDGAME, level);
        for (const auto& name : runs) byLevel.push_back(name + "@" + std::to_string(level));
    }
    EXPECT_EQ(byLevel, (std::vector<std::string>{"capped@1", "capped@3", "single@4", "capped@5"}));
}

TEST_F(TimeBasedActionTest, OfTwoLevelJobsOfOneGroupOnlyTheFirstIsQueued) {
    add(levelJob("first", 2, 1, 0, 4), "first");
    add(levelJob("second", 2, 1, 0, 4), "second");
    add(levelJob("other", 2, 1, 0, 5), "other");
    // All three jobs are due at level 2. Within group 4 the job added first wins, and group 5 is
    // not affected by it.
    enter(JobScene::ENDGAME, 2);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "other"}));
}

TEST_F(TimeBasedActionTest, AJobThatNeedsTheNetworkWaitsUntilItIsReachable) {
    Job job = oneTimeLevelJob("online", 1);
    job.connectionNeeds = true;
    add(job, "online");
    engine::Network::setOverride(engine::NetworkReachability::NotReachable);
    enter(JobScene::ENDGAME, 3);
    EXPECT_TRUE(runs.empty());
    // The job was passed over, not used up: nothing is stored while offline, so a later event can
    // still run it. GetKey() on the local copy works because the key is built from the job's own
    // fields.
    EXPECT_EQ(engine::Preferences::getInt(job.GetKey()), 0);
    engine::Network::setOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    enter(JobScene::ENDGAME, 3);
    EXPECT_EQ(runs, std::vector<std::string>{"online"});
}

TEST_F(TimeBasedActionTest, AnUnconditionalLevelJobRunsAtEveryEventOfItsKindAndStoresNothing) {
    Job job;
    job.jobKey = "always";
    job.jobScene = JobScene::MENU;
    job.condition.conditionType = Condition::Type::NONE;
    // Even with type NONE the frequency condition is looked at: LEVEL_BASED runs at each event of
    // the job's scene, and the PLAY_TIME copy below does not run at all.
    job.condition.frequencyCondition = Condition::FrequencyConditions::LEVEL_BASED;
    add(job, "always");
    // add() took a copy, so job has no listener yet and this second job gets only its own
    // performer.
    Job never = job;
    never.jobKey = "never";
    never.condition.frequencyCondition = Condition::FrequencyConditions::PLAY_TIME;
    add(never, "never");
    enter(JobScene::MENU, 1);
    enter(JobScene::MENU, 1);
    // A different scene from the job's, so it adds no third run.
    enter(JobScene::INGAME, 1);
    EXPECT_EQ(runs, (std::vector<std::string>{"always", "always"}));
    EXPECT_FALSE(engine::Preferences::hasKey(job.GetKey()));
}

TEST_F(TimeBasedActionTest, QueuedJobsRunOneAfterAnotherEachStartedByThePreviousOnesEnd) {
    auto& a = add(oneTimeLevelJob("a", 1), "a");
    add(oneTimeLevelJob("b", 1), "b");
    add(oneTimeLevelJob("c", 1), "c");
    // Only a holds the queue back. b and c continue at once, so a single call of a.held() runs
    // both.
    a.continueAtOnce = false;
    enter(JobScene::ENDGAME, 1);
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
    // A job leaves the queue when it starts, so only b and c are still waiting.
    EXPECT_EQ(manager->pendingJobs().size(), 2u);
    // Both b and c are recorded only when they run; a already counts as done.
    EXPECT_EQ(engine::Preferences::getInt("TimeBasedAction_aONE_TIMEMIN_LEVEL"), 1);
    EXPECT_EQ(engine::Preferences::getInt("TimeBasedAction_bONE_TIMEMIN_LEVEL"), 0);
    a.held();
    a.held();  // a second call changes nothing
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(manager->pendingJobs().empty());
}

TEST_F(TimeBasedActionTest, AJobWithoutListenersStopsTheQueueUntilTheNextEvent) {
    // Pushed directly instead of through add(), so the job has no performer and nobody calls its
    // continuation.
    manager->jobs.push_back(oneTimeLevelJob("silent", 1));
    add(oneTimeLevelJob("after", 1), "after");
    enter(JobScene::ENDGAME, 1);
    EXPECT_TRUE(runs.empty());
    // The job is marked as done although no listener heard it, so it will not come up again.
    EXPECT_EQ(engine::Preferences::getInt("TimeBasedAction_silentONE_TIMEMIN_LEVEL"), 1);
    // "after" belongs to ENDGAME, so this event could not have queued it; it was still waiting
    // from the event before.
    enter(JobScene::MENU, 1);  // any event continues the queue
    EXPECT_EQ(runs, std::vector<std::string>{"after"});
}

TEST_F(TimeBasedActionTest, PlayTimeCountsTheMinutesPartOfTheTimeSincePlayBegan) {
    using namespace std::chrono;
    // A fixed clock makes the elapsed minutes exact, whatever the time of the test run.
    const auto now = system_clock::time_point(seconds(1'800'000'000));
    engine::LocalClock::setOverride(now);
    Job job;
    job.jobKey = "rate";
    job.jobScene = JobScene::MENU;
    job.condition.conditionType = Condition::Type::ONE_TIME;
    job.condition.oneTimeCondition = Condition::OneTimeConditions::PLAY_TIME;
    job.minPlayTime = 10.0f;
    add(job, "rate");
    manager->dataSo.initialPlayTime = 1'800'000'000 - 65 * 60;  // 1 h 5 min: the minutes part is 5
    enter(JobScene::MENU, 1);
    EXPECT_TRUE(runs.empty());
    // 12 minutes without a full hour leave a minutes part of 12, which reaches the minimum of 10.
    manager->dataSo.initialPlayTime = 1'800'000'000 - 12 * 60;
    enter(JobScene::MENU, 1);
    EXPECT_EQ(runs, std::vector<std::string>{"rate"});
    // The clock still says 12 minutes, so only the stored mark prevents a second run.
    enter(JobScene::MENU, 1);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(TimeBasedActionTest, AKeyWithOddCharactersIsSkippedWithALineAndSavedKeysStay) {
    // A key saved beforehand shows whether the bad keys harm what is already in the preference
    // file.
    engine::Preferences::setInt("TimeBasedAction_keptONE_TIMEMIN_LEVEL", 1);
    add(oneTimeLevelJob("bad\nkey", 1), "newline");
    add(oneTimeLevelJob(std::string("bad\xff"), 1), "binary");
    // Placed behind both bad keys, so its run shows that skipping a job does not end the pass over
    // the list.
    add(oneTimeLevelJob("spaces and ? are fine", 1), "fine");
    enter(JobScene::ENDGAME, 2);
    EXPECT_EQ(runs, std::vector<std::string>{"fine"});
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning,
                               "[TimeBasedActionManager::checkJobs] Job key 'bad\\x0akey' holds characters a preference key "
                               "cannot keep (control characters or invalid UTF-8); the job is skipped."));
    // The byte 0xff never occurs in valid UTF-8, so the log shows it escaped.
    EXPECT_TRUE(log().containsFragment("Job key 'bad\\xff'"));
    // A second store reads the file itself, not the values held in memory, so it proves that the
    // file is still readable after the bad keys.
    engine::PreferenceStore reopened(engine::DataFolder::path() / engine::PreferenceStore::kFileName);
    EXPECT_EQ(reopened.getInt("TimeBasedAction_keptONE_TIMEMIN_LEVEL"), 1);
    EXPECT_EQ(reopened.getInt("TimeBasedAction_spaces and ? are fineONE_TIMEMIN_LEVEL"), 1);
}

TEST_F(TimeBasedActionTest, ADisabledManagerHearsNoScreenEvents) {
    add(oneTimeLevelJob("offer", 1), "offer");
    manager->setEnabled(false);
    enter(JobScene::ENDGAME, 3);
    // The missed event must not mark the job as done, or this one-time job could not run after the
    // manager is enabled again.
    EXPECT_TRUE(runs.empty());
    manager->setEnabled(true);
    enter(JobScene::ENDGAME, 3);
    EXPECT_EQ(runs, std::vector<std::string>{"offer"});
}

}  // namespace
