// The engine's scene loader: asynchronous single and additive loads, held-back activation,
// unloading, notifications, and the bad-input cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "tests/app/scenes/SceneTestSupport.h"

namespace {

using engine::LoadSceneMode;

// Requests scene loads and unloads, runs frames until they finish, and compares the loaded scenes,
// the operation's state, the log and the notifications. An asynchronous call only starts the work;
// building and replacing happen in later frames, so several tests look both before and after
// settle(). The tests count on Main being loaded and active at the start. record() has to come
// before the request whose notifications are compared.
class SceneLoadingTest : public testing_support::SceneFixture {
protected:
    std::vector<std::string> events;
    // All three kinds of notification go into one list, so their order relative to each other can
    // be checked, for example "active Main->Level" before "loaded Level Single".
    void record() {
        loading().addSceneLoaded([this](const engine::SceneInfo& s, LoadSceneMode m) {
            events.push_back("loaded " + s.name + " " + std::string(engine::loadSceneModeName(m)));
        });
        loading().addSceneUnloaded([this](const engine::SceneInfo& s) { events.push_back("unloaded " + s.name); });
        loading().addActiveSceneChanged([this](const engine::SceneInfo& a, const engine::SceneInfo& b) {
            events.push_back("active " + a.name + "->" + b.name);
        });
    }
};

TEST_F(SceneLoadingTest, TheApplicationContainsTheScenesOfItsScenesFolder) {
    // Broken and NotJson are listed although neither can be loaded: being in the list says nothing
    // about a document's content.
    EXPECT_EQ(engine::SceneLoading::sceneNamesInBuild(),
              (std::vector<std::string>{"Broken", "Level", "Main", "NotJson", "Shop"}));
    EXPECT_EQ(engine::SceneLoading::scenePath("Level"), "scenes/Level.scene.json");
    EXPECT_FALSE(engine::SceneLoading::scenePath("Nowhere"));
}

TEST_F(SceneLoadingTest, ASingleLoadBuildsOnALaterFrameReplacesTheScenesAndTellsInOrder) {
    record();
    auto operation = loading().loadSceneAsync("Level");
    ASSERT_TRUE(operation);
    // Notes what the completion callback sees at the moment it runs. The single entry "ok built"
    // below means that it ran once, with the scene already in place.
    std::vector<std::string> completedWhen;
    operation->onCompleted([&](engine::SceneOperation& op) {
        completedWhen.push_back(std::string(op.failed() ? "failed" : "ok") + " " + (sceneLoaded("Level") ? "built" : "absent"));
    });
    EXPECT_FALSE(operation->isDone());
    EXPECT_FALSE(sceneLoaded("Level"));  // nothing is built inside the call
    settle();
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_TRUE(sceneLoaded("Level"));
    EXPECT_FALSE(sceneLoaded("Main"));
    EXPECT_EQ(world().activeScene().name(), "Level");
    EXPECT_NE(world().findObject("Child"), nullptr);
    // By the time listeners hear "loaded", the old scene is gone and the new one is active.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Main", "active Main->Level", "loaded Level Single"}));
    EXPECT_EQ(completedWhen, (std::vector<std::string>{"ok built"}));
    EXPECT_EQ(operation->scene().name, "Level");
}

TEST_F(SceneLoadingTest, HeldBackActivationWaitsAtNineTenthsAndProgressNeverFalls) {
    auto operation = loading().loadSceneAsync("Level");
    // Set before any frame runs; otherwise the load could finish before it is held back.
    operation->setAllowSceneActivation(false);
    float last = operation->progress();
    for (int frame = 0; frame < 5; ++frame) {
        settle();
        EXPECT_GE(operation->progress(), last);
        last = operation->progress();
    }
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_FALSE(sceneLoaded("Level"));
    operation->setAllowSceneActivation(true);
    // One frame is enough, since the reading was done while the activation was held back.
    step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(sceneLoaded("Level"));
}

TEST_F(SceneLoadingTest, AnAdditiveLoadJoinsTheLoadedScenesAndLeavesTheActiveOne) {
    record();
    auto operation = loading().loadSceneAsync("Shop", LoadSceneMode::Additive);
    settle();
    EXPECT_TRUE(sceneLoaded("Main"));
    EXPECT_TRUE(sceneLoaded("Shop"));
    EXPECT_EQ(world().activeScene().name(), "Main");
    EXPECT_EQ(engine::SceneLoading::sceneCount(), 2);
    auto unload = loading().unloadSceneAsync("Shop");
    ASSERT_TRUE(unload);
    EXPECT_TRUE(sceneLoaded("Shop"));  // at the next poll
    step();
    EXPECT_FALSE(sceneLoaded("Shop"));
    EXPECT_TRUE(unload->isDone());
    // There is no "active" entry: neither joining nor leaving moved the active scene away from
    // Main.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Shop Additive", "unloaded Shop"}));
}

TEST_F(SceneLoadingTest, AMissingSceneStartsNothingAndSaysWhichOne) {
    // An unknown name gives a null pointer, not a failed operation, so a caller has to test the
    // result before using it.
    EXPECT_EQ(loading().loadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log().containsFragment("Scene 'Nowhere' could not be loaded: the application contains no such scene"));
    EXPECT_EQ(loading().pendingCount(), 0u);
    EXPECT_EQ(loading().unloadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log().contains(engine::LogLevel::Error,
                               "[SceneLoading::unloadSceneAsync] Scene 'Nowhere' could not be unloaded: it is not loaded."));
}

// A scene name and a piece of text that the error logged for it must contain.
struct BadScene {
    const char* name;
    const char* fragment;
};

// Inherits the scene fixture with record() and adds the parameter, so both documents go through
// the same checks.
class BadSceneTest : public SceneLoadingTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, ADocumentWithAnErrorFailsNamingTheFileAndTheCurrentSceneStays) {
    record();
    auto operation = loading().loadSceneAsync(GetParam().name);
    settle();
    // A failed load also counts as done, with progress 1, so code that waits for isDone() does not
    // hang; failed() tells the two outcomes apart.
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->failed());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_TRUE(sceneLoaded("Main"));
    EXPECT_NE(world().findObject("MainThing"), nullptr);
    EXPECT_FALSE(sceneLoaded(GetParam().name));
    // Listeners hear nothing of the failed attempt, not even that Main was unloaded.
    EXPECT_TRUE(events.empty());
    const std::string expected = "[SceneLoading::loadSceneAsync] Loading scene '" + std::string(GetParam().name) + "' failed: ";
    EXPECT_TRUE(log().containsFragment(expected));
    EXPECT_TRUE(log().containsFragment("scenes/" + std::string(GetParam().name) + ".scene.json"));
    EXPECT_TRUE(log().containsFragment(GetParam().fragment));
}

// Broken is turned down for a component type that does not exist, NotJson by the JSON parser. The
// lambda names each case after its scene, which works because test names may hold letters and
// digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Documents, BadSceneTest,
                         ::testing::Values(BadScene{"Broken", "NoSuchComponent"}, BadScene{"NotJson", "not valid JSON: parse error at line 1, column"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneLoadingTest, AValueErrorFoundWhileBuildingBringsTheReplacedSceneBack) {
    // This is well-formed JSON, so the bad layer comes to light only during building, when Main is
    // already being replaced and has to be restored.
    writeScene("BadValue", R"({"objects": [{"name": "Odd", "layer": 99}]})");
    auto operation = loading().loadSceneAsync("BadValue");
    settle();
    EXPECT_TRUE(operation->failed());
    EXPECT_TRUE(sceneLoaded("Main"));
    EXPECT_NE(world().findObject("MainThing"), nullptr);
    EXPECT_TRUE(log().containsFragment("layer"));
}

TEST_F(SceneLoadingTest, ACancelledLoadBuildsNothing) {
    auto operation = loading().loadSceneAsync("Level");
    operation->setAllowSceneActivation(false);
    // No frame has run yet, so the cancel arrives before anything could be built.
    operation->cancel();
    settle();
    // Cancelling ends the operation with an error text and takes it off the pending list, so
    // nobody waits for it in vain.
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->error(), "cancelled");
    EXPECT_FALSE(sceneLoaded("Level"));
    EXPECT_EQ(loading().pendingCount(), 0u);
}

}  // namespace
