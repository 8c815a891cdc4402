// The framework's scene manager: one single load at a time behind the cover, progress and
// completion events, additive scenes, and the failure cases.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "tests/app/scenes/SceneTestSupport.h"

namespace {

using Vexlo::DefaultTransition;
using Vexlo::SceneManager;

/// Keeps every progress value it is sent.
class ProgressRecorder : public engine::Component {
public:
    std::vector<float> values;
    // Appends in order of arrival, so the tests can check the sequence as well as the values.
    void onProgress(engine::Object*, Vexlo::Event<float>& e) { values.push_back(e.data()); }
};

// Runs the scene manager with a transition agent, a cover image and a loading bar. A pushScene()
// call raises the cover, the loader replaces the scene behind it, progress goes out as events, and
// the cover fades away again. isLoading() stays true from the request to the end of that fade, and
// further single loads are refused meanwhile, so the tests wait with runUntilIdle() before judging
// the result or asking for the next scene.
class SceneManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Held until SetUp ends, so the agent has its images and the manager its agent before
        // their lifecycle callbacks run.
        engine::DeferredLifecycle defer(world());
        auto& managerObject = makeObject("SceneManager");
        manager = &managerObject.addComponent<SceneManager>();
        // The agent, and with it the cover and the bar, hangs below the manager's persistent
        // object; otherwise a single load would destroy the cover while it is in use.
        auto& agentObject = makeObject("TransitionAgent", &managerObject.transform());
        agent = &agentObject.addComponent<Vexlo::TransitionAgent>();
        cover = &makeObject("Cover", &agentObject.transform()).addComponent<engine::Image>();
        bar = &makeObject("Bar", &agentObject.transform()).addComponent<engine::Image>();
        // Set by name through reflection, so the text must match the field name the agent
        // registers.
        engine::setField(*agent, "_transitionImage", engine::Value(engine::Ref<engine::Object>(cover)));
        engine::setField(*agent, "_loadingBar", engine::Value(engine::Ref<engine::Object>(bar)));
        manager->setTransitionAgent(agent);
    }

    /// Steps until the manager is idle again; false when it never gets there.
    bool runUntilIdle(int maxFrames = 300) {
        // The limit turns a manager that is stuck into a failed assertion instead of an endless
        // loop. An idle manager gives true without running a frame.
        for (int i = 0; i < maxFrames && manager->isLoading(); ++i) settle();
        return !manager->isLoading();
    }
    /// A listener on the manager's persistent object, registered after the agent.
    std::vector<float>& recordProgress() {
        // Below the persistent object for the same reason as the agent: a listener in Main would
        // be gone before the final value of 1 is sent.
        auto& object = makeObject("ProgressRecorder", &manager->transform());
        auto& recorder = object.addComponent<ProgressRecorder>();
        Vexlo::Dispatcher::instance()->add<float>("SceneLoadingProgress", &object,
                                                  Vexlo::EventHandler<float>(&recorder, &ProgressRecorder::onProgress));
        return recorder.values;
    }
    // Both times are in seconds. A fade-in of 0 covers without a visible fade, which leaves the
    // fade-out or the wait as the part under test.
    static Vexlo::SceneTransitionPtr slowTransition(float in, float out) {
        auto transition = std::make_shared<DefaultTransition>();
        transition->setTransitionInDuration(in);
        transition->setTransitionOutDuration(out);
        return transition;
    }

    SceneManager* manager = nullptr;
    Vexlo::TransitionAgent* agent = nullptr;
    engine::Image* cover = nullptr;
    engine::Image* bar = nullptr;
};

TEST_F(SceneManagerTest, BeforeItsFirstFrameItCountsTheScenesAndTakesMainAsTheCurrentScene) {
    step();
    // One scene is loaded, Main; the five are the documents in the scenes folder, the two faulty
    // ones included.
    EXPECT_TRUE(log().contains("[SceneManager::initialSceneOperations] Scene count: 1, Scene count in BuildSettings: 5"));
    EXPECT_EQ(manager->currentScene().sceneName, "Main");
    // Main was not loaded through the manager, yet it gets a transition of its own.
    EXPECT_NE(dynamic_cast<DefaultTransition*>(manager->currentScene().transition.get()), nullptr);
}

TEST_F(SceneManagerTest, ASingleLoadReplacesTheSceneBehindTheCoverAndRemembersThePreviousOne) {
    step();
    // Kept before the push, which moves the current entry to the previous one.
    const auto firstTransition = manager->currentScene().transition;
    manager->pushScene("Level");
    EXPECT_TRUE(manager->isLoading());
    // No frame has run since the request: the cover goes up within the call.
    EXPECT_TRUE(cover->enabled());
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
    EXPECT_FALSE(sceneLoaded("Main"));
    EXPECT_FALSE(cover->enabled());
    EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
    EXPECT_EQ(manager->prevScene().sceneName, "Main");
    // The pointers are compared, so the previous entry must hold the very same transition object
    // and not an equal one.
    EXPECT_EQ(manager->prevScene().transition, firstTransition);
    EXPECT_EQ(manager->currentScene().sceneName, "Level");
    EXPECT_TRUE(log().contains("[SceneManager::OnSceneLoaded] Level, Mode: Single"));
    EXPECT_TRUE(log().contains("[SceneManager::OnSceneLoaded] Main"));
    EXPECT_TRUE(log().contains("[SceneManager::onActiveSceneChanged] Current: Main, Next: Level"));
    EXPECT_TRUE(log().containsFragment("[SceneManager::onSceneLoadingComplete] Scenename: Level Load Cost: "));
    // The manager and its agent are persistent: they outlive the replaced scene.
    EXPECT_EQ(SceneManager::instance(), manager);
}

TEST_F(SceneManagerTest, EachSceneChangeIsKeptByTheLocalAnalyticsWithItsCost) {
    // Without a service, events are kept in the local file that is read below.
    engine::Analytics::setService(nullptr);
    engine::Analytics::start();
    step();
    manager->pushScene("Level");
    ASSERT_TRUE(runUntilIdle());
    std::ifstream in(engine::LocalAnalytics::file());
    std::vector<nlohmann::json> lines;
    // Each line is a JSON document of its own; one that does not parse throws and so fails the
    // test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("event"), "scene_change");
    EXPECT_EQ(lines[1].at("scene"), "Level");
    // The cost in the file must agree with the manager's own figure for the load.
    EXPECT_FLOAT_EQ(lines[1].at("seconds").get<float>(), manager->sceneTotalLoadTime());
    EXPECT_EQ(lines[1].at("failed"), false);
    engine::Analytics::setService(nullptr);
}

TEST_F(SceneManagerTest, TwoRequestsInOneFrameLoadOnlyTheFirst) {
    step();
    manager->pushScene("Level");
    // Refused, not queued: Shop never loads later, and the refusal comes before the current scene
    // name is touched, which stays Level.
    manager->pushScene("Shop");
    EXPECT_EQ(log().count("[SceneManager::loadSceneAsync] There is an active scene operation. Cannot execute operations concurrently."), 1u);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
    EXPECT_FALSE(sceneLoaded("Shop"));
    EXPECT_EQ(manager->currentScene().sceneName, "Level");
}

TEST_F(SceneManagerTest, ARequestWhileTheCoverFadesOutIsRefusedAndItsFadeGoesOn) {
    step();
    // No fade-in but half a second of fade-out, about 30 frames at 60 a second, which leaves time
    // to send a request while the cover lifts.
    manager->pushScene("Level", slowTransition(0.0f, 0.5f));
    // Stops at the frame that logs the cost, which is when the load is complete and the uncovering
    // has begun.
    for (int i = 0; i < 300 && !log().containsFragment("Load Cost"); ++i) settle();
    ASSERT_TRUE(manager->isLoading());  // uncovering
    manager->pushScene("Shop");          // the overload that kills tweens
    EXPECT_TRUE(log().contains("[SceneManager::loadSceneAsync] There is an active scene operation. Cannot execute operations concurrently."));
    // Twice the length of the fade. Had the refused request killed the fade's tween, its
    // completion would never come and the manager would stay busy.
    ASSERT_TRUE(runUntilIdle(60));
    EXPECT_FALSE(sceneLoaded("Shop"));
    // The same request is accepted once the manager is idle, so the refusal left nothing behind.
    manager->pushScene("Shop");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Shop"));
}

TEST_F(SceneManagerTest, ListenersSeeZeroFirstThenRisingValuesThenExactlyOne) {
    step();
    // Has to be registered before the push, or the first value, 0, would be missed.
    const std::vector<float>& progress = recordProgress();
    manager->pushScene("Level");
    ASSERT_TRUE(runUntilIdle());
    ASSERT_GE(progress.size(), 2u);
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Equal neighbours are allowed: progress may stand still but not fall.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    std::string lastProgressLine;
    for (const auto& line : log().lines())
        if (line.message.starts_with("[SceneManager::sceneLoading] Loading progess: ")) lastProgressLine = line.message;
    EXPECT_EQ(lastProgressLine, "[SceneManager::sceneLoading] Loading progess: 100%");
}

TEST_F(SceneManagerTest, TheSameAdditiveSceneLoadsOnceUntilASingleLoadClearsTheList) {
    step();
    manager->addScene("Shop");
    // Refused although the first request is still pending: the name is on the list from the
    // request on, not from the end of the load.
    manager->addScene("Shop");
    EXPECT_EQ(log().count("[SceneManager::loadAdditiveScene] Scene: Shop already loaded."), 1u);
    EXPECT_EQ(loading().pendingCount(), 1u);
    settle();
    EXPECT_TRUE(sceneLoaded("Shop"));
    EXPECT_EQ(world().activeScene().name(), "Shop");  // made active on completion
    EXPECT_TRUE(log().contains("[SceneManager::OnSceneLoaded] Shop, Mode: Additive"));

    manager->pushScene("Level");
    // Emptied within the push, before the new scene has loaded.
    EXPECT_TRUE(manager->loadedAdditiveScenes().empty());
    ASSERT_TRUE(runUntilIdle());
    EXPECT_FALSE(sceneLoaded("Shop"));
    // With Shop still on the list this would be refused as already loaded, although the single
    // load has removed the scene.
    manager->addScene("Shop");
    settle();
    EXPECT_TRUE(sceneLoaded("Shop"));
    EXPECT_TRUE(sceneLoaded("Level"));
}

TEST_F(SceneManagerTest, UnloadingByTheEmptyNameTakesTheNewestAndUnknownNamesAreOutOfRange) {
    step();
    // Added to the scenes folder while the test runs, and still found by the load that follows.
    writeScene("Bonus", R"({"objects": []})");
    manager->addScene("Shop");
    manager->addScene("Bonus");
    settle();
    // The list is Shop, Bonus at this point, so the empty name picks Bonus, the last one added.
    manager->unloadAdditiveScene("");
    step();
    EXPECT_FALSE(sceneLoaded("Bonus"));
    EXPECT_TRUE(sceneLoaded("Shop"));
    EXPECT_EQ(manager->loadedAdditiveScenes(), std::vector<std::string>{"Shop"});
    // Bonus has left the list, and an unknown name throws, whereas adding a scene twice is only
    // logged.
    EXPECT_THROW(manager->unloadAdditiveScene("Bonus"), std::out_of_range);
    manager->unloadAdditiveScene("Shop");
    step();
    EXPECT_FALSE(sceneLoaded("Shop"));
    // With the list empty there is no newest scene to pick, so this throws as well. Main is not on
    // the list and cannot be unloaded this way.
    EXPECT_THROW(manager->unloadAdditiveScene(""), std::out_of_range);
    EXPECT_TRUE(sceneLoaded("Main"));
}

TEST_F(SceneManagerTest, AMissingSceneCoversNothingButTheRequestIsRemembered) {
    step();
    manager->pushScene("Nowhere");
    EXPECT_FALSE(manager->isLoading());
    EXPECT_FALSE(cover->enabled());
    // The names change even though the load never starts, so currentScene() can name a scene that
    // is not loaded: here it says Nowhere while Main is still running.
    EXPECT_EQ(manager->currentScene().sceneName, "Nowhere");
    EXPECT_EQ(manager->prevScene().sceneName, "Main");
    EXPECT_TRUE(log().containsFragment("Scene 'Nowhere' could not be loaded"));
    manager->pushScene("Level");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
}

TEST_F(SceneManagerTest, ABrokenSceneDocumentUncoversAgainAndTheGameGoesOnInTheCurrentScene) {
    step();
    // Unlike a missing name, this document exists, so the load starts behind the cover and fails
    // later. The cover has to be lifted on that path too.
    manager->pushScene("Broken");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_FALSE(cover->enabled());
    EXPECT_TRUE(sceneLoaded("Main"));
    EXPECT_TRUE(log().containsFragment("[SceneLoading::loadSceneAsync] Loading scene 'Broken' failed: "));
    manager->pushScene("Level");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
}

TEST_F(SceneManagerTest, ATransitionWithoutItsFadesRaisesAndTheNextRequestStillLoads) {
    step();
    // The base class itself, which throws from its fade-in instead of covering.
    auto unfinished = std::make_shared<Vexlo::SceneTransition>(0.0f, 0.0f, 0.0f, 0.0f);
    // The error leaves pushScene() itself, so the caller can catch it. Written out with a catch
    // block because the message is compared, not just the type.
    try {
        manager->pushScene("Level", unfinished);
        ADD_FAILURE() << "no error was raised";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[SceneTransition::onTransitionIn] This method must be overrided by the subclass.");
    }
    EXPECT_FALSE(manager->isLoading());
    EXPECT_FALSE(cover->enabled());  // no cover is left behind
    // Gives a load that was wrongly left pending the frames it would need to show up.
    settle(2);
    EXPECT_FALSE(sceneLoaded("Level"));
    manager->pushScene("Level");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
}

/// Covers at once but never learnt to uncover: the base's fade-out raises.
class CoverOnlyTransition : public Vexlo::SceneTransition {
public:
    CoverOnlyTransition() : SceneTransition(0.0f, 0.0f, 0.0f, 0.0f) {}
    // Calls done at once, without a tween. The load waits for this callback, so a transition that
    // never called it would keep the manager busy.
    void onTransitionIn(engine::Image& image, std::function<void()> done) override {
        image.color.a = 1.0f;
        if (done) done();
    }
    // Asks for the bar so that the test can check that it is hidden along with the cover.
    bool showLoadingBar() const override { return true; }
};

TEST_F(SceneManagerTest, ATransitionThatRaisesWhenUncoveringLogsLiftsTheCoverAndTheNextRequestLoads) {
    step();
    manager->pushScene("Level", std::make_shared<CoverOnlyTransition>());
    // The fade-out raises during a later frame, when no caller of pushScene() is left to catch it.
    // The manager therefore logs the error and becomes idle by itself.
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
    EXPECT_FALSE(cover->enabled());
    EXPECT_FALSE(bar->enabled());
    EXPECT_TRUE(log().contains(engine::LogLevel::Error,
                               "[SceneManager::onSceneLoadingComplete] [SceneTransition::onTransitionOut] This method "
                               "must be overrided by the subclass."));
    // Main was replaced by Level, so this is a full load and shows that the manager accepts work
    // after the error.
    manager->pushScene("Main");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Main"));
    EXPECT_FALSE(log().containsFragment("There is an active scene operation"));
}

TEST_F(SceneManagerTest, TheDefaultRequestKillsRunningTweensWithoutCompletingThem) {
    step();
    bool completed = false;
    float value = 0.0f;
    // Five seconds long, so it cannot be finished after three frames. Its callbacks refer to local
    // variables, so it must not outlive the test.
    auto tween = engine::Tweens::value(0.0f, 1.0f, 5.0f, [&](float v) { value = v; }).setOnComplete([&] { completed = true; });
    step(3);
    manager->pushScene("Level");
    // Dead as soon as the call returns, before another frame could move the value.
    EXPECT_FALSE(tween.isActive());
    ASSERT_TRUE(runUntilIdle());
    EXPECT_FALSE(completed);
    EXPECT_LT(value, 1.0f);
}

TEST_F(SceneManagerTest, TheWaitAfterCoveringDelaysTheLoad) {
    step();
    // With both fades at 0, the wait of 0.5 seconds is what holds the load back: about 30 frames,
    // of which the 20 below use up two thirds.
    auto transition = slowTransition(0.0f, 0.0f);
    transition->setWaitForSecAfterTransitionIn(0.5f);
    manager->pushScene("Level", transition);
    settle(20);  // a third of a second: still waiting
    EXPECT_FALSE(sceneLoaded("Level"));
    EXPECT_TRUE(sceneLoaded("Main"));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sceneLoaded("Level"));
}

}  // namespace
