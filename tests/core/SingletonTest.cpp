/*
 * Checks how the two singleton bases record, find and drop their instance. A component's creation
 * step records it, or destroys it when another instance is already known; instance() returns the
 * recorded one or else searches the active objects. The persistent kind also moves its object out
 * of its scene and so outlives it. Once the engine has quit, reads yield null, and a new engine
 * has to start without that state.
 */
#include <gtest/gtest.h>

#include "core/BaseSingleton.h"
#include "core/SingletonDontDestroy.h"
#include "tests/support/EngineFixture.h"

namespace singleton_test {

// The expected log texts spell out these type names, one of them with its namespace, so a rename
// or a move has to be repeated there.
class SceneManagerLike : public Vexlo::BaseSingleton<SceneManagerLike> {};
class PersistentLike : public Vexlo::SingletonDontDestroy<PersistentLike> {};
// Carries no behaviour; it only gives an object a further component.
class Extra : public engine::Component {};

/// Reads the singletons in its own creation step, as a menu canvas placed before its manager does.
class EarlyReader : public engine::Component {
public:
    SceneManagerLike* sceneSeen = nullptr;
    PersistentLike* persistentSeen = nullptr;
    // Other creation steps may not have run yet, so a singleton read from here may have to be
    // found by the search.
    void awake() override {
        sceneSeen = SceneManagerLike::instance();
        persistentSeen = PersistentLike::instance();
    }
};

namespace {

using engine::LogLevel;

class SingletonTest : public testing_support::EngineFixture {};

TEST_F(SingletonTest, ReadingBeforeAnyInstanceYieldsNone) {
    // The two kinds differ here: the scene kind logs that there is no instance yet, the persistent
    // kind says nothing.
    EXPECT_EQ(SceneManagerLike::instance(), nullptr);
    EXPECT_TRUE(log().contains(LogLevel::Info,
                               "singleton_test.SceneManagerLike singleton object is not instantiated yet."));
    // Removes the message of the first read, so that the silence of the second can be checked.
    log().clear();
    EXPECT_EQ(PersistentLike::instance(), nullptr);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(SingletonTest, CreationRecordsTheInstanceAndPersistentOnesMoveToThePersistentArea) {
    // A scene of its own is needed because the test unloads it at the end.
    auto& scene = world().createScene("Level");
    auto& sceneObject = engine::SceneObject::createIn(scene, "Managers");
    auto& local = sceneObject.addComponent<SceneManagerLike>();
    auto& persistentObject = engine::SceneObject::createIn(scene, "Persistent");
    auto& persistent = persistentObject.addComponent<PersistentLike>();

    EXPECT_TRUE(log().contains(LogLevel::Info, "[SceneManagerLike::Awake] BaseSingleton object initialized."));
    EXPECT_TRUE(log().contains(LogLevel::Info, "[PersistentLike::Awake] SingletonDontDestroy object initialized."));
    EXPECT_EQ(SceneManagerLike::instance(), &local);
    EXPECT_EQ(PersistentLike::instance(), &persistent);
    // The scene kind stays where it was created; only the object of the persistent kind changes
    // its scene.
    EXPECT_EQ(sceneObject.scene(), &scene);
    EXPECT_EQ(persistentObject.scene(), &world().persistentScene());

    // Destroys what is still in the scene, so local and sceneObject must not be used after this.
    // The persistent object has already moved out.
    world().unloadScene(scene);
    EXPECT_EQ(PersistentLike::instance(), &persistent);
}

TEST_F(SingletonTest, ASecondPersistentCopyInALaterSceneIsDestroyedAtOnce) {
    auto& first = makeObject("First").addComponent<PersistentLike>();
    auto& later = world().createScene("Later");
    auto& copyObject = engine::SceneObject::createIn(later, "Copy");
    // Separate references to object and component tell apart which of the two was destroyed.
    engine::Ref<engine::SceneObject> copyRef(&copyObject);
    // The creation step destroys the copy before addComponent returns, so the result goes straight
    // into a reference that can turn empty.
    engine::Ref<PersistentLike> copy(&copyObject.addComponent<PersistentLike>());

    EXPECT_FALSE(copy);  // gone before the end of the frame
    EXPECT_TRUE(copyRef);  // the scene object stays: it holds a transform as well
    EXPECT_TRUE(log().contains(LogLevel::Info,
                               "[PersistentLike::Awake] 'PersistentLike' already created! GameObject has other "
                               "components, so just destroying newly created component."));
    EXPECT_EQ(PersistentLike::instance(), &first);
}

TEST_F(SingletonTest, AnInstanceReadBeforeItsOwnCreationStepIsNotADuplicate) {
    auto& scene = world().createScene("Level");
    EarlyReader* reader = nullptr;
    engine::Ref<SceneManagerLike> local;
    engine::Ref<PersistentLike> persistent;
    {
        // As a scene document loads: every object exists before the first creation step runs.
        engine::DeferredLifecycle deferred(world());
        // Created first so that its creation step runs before those of the two singletons; its
        // reads then have to search for them.
        reader = &engine::SceneObject::createIn(scene, "Canvas").addComponent<EarlyReader>();
        local = &engine::SceneObject::createIn(scene, "Manager").addComponent<SceneManagerLike>();
        persistent = &engine::SceneObject::createIn(scene, "Keeper").addComponent<PersistentLike>();
    }
    // The creation steps ran when the block closed. Each singleton found itself already known as
    // the instance and must not take itself for a duplicate.
    ASSERT_TRUE(local);
    ASSERT_TRUE(persistent);
    EXPECT_EQ(reader->sceneSeen, local.get());
    EXPECT_EQ(reader->persistentSeen, persistent.get());
    EXPECT_EQ(SceneManagerLike::instance(), local.get());
    EXPECT_EQ(PersistentLike::instance(), persistent.get());
    // Being found early must not skip the move to the persistent area.
    EXPECT_EQ(persistent->sceneObject().scene(), &world().persistentScene());
    EXPECT_FALSE(log().containsFragment("already created"));
}

TEST_F(SingletonTest, DuplicateSceneSingletonOnABusyObjectLosesOnlyTheComponent) {
    auto& first = makeObject("First").addComponent<SceneManagerLike>();
    auto& busy = makeObject("Busy");
    busy.addComponent<Extra>();
    engine::Ref<SceneManagerLike> duplicate(&busy.addComponent<SceneManagerLike>());
    EXPECT_FALSE(duplicate);
    // The transform and Extra remain. Destroying the whole object would have taken Extra as well.
    EXPECT_EQ(busy.componentCount(), 2u);
    EXPECT_EQ(SceneManagerLike::instance(), &first);
}

TEST_F(SingletonTest, AfterItsSceneUnloadsTheInstanceIsFoundInTheNewScene) {
    auto& a = world().createScene("A");
    engine::SceneObject::createIn(a, "M").addComponent<SceneManagerLike>();
    // Makes sure an instance is known before the unload, so that the reads further down have an
    // outdated one to get past.
    ASSERT_NE(SceneManagerLike::instance(), nullptr);
    world().unloadScene(a);

    auto& b = world().createScene("B");
    auto& objectB = engine::SceneObject::createIn(b, "M");
    // Built inactive so that its creation step does not record it: the search must find it.
    objectB.setActive(false);
    auto& inB = objectB.addComponent<SceneManagerLike>();
    EXPECT_EQ(SceneManagerLike::instance(), nullptr);  // inactive objects are not found
    objectB.setActive(true);
    EXPECT_EQ(SceneManagerLike::instance(), &inB);
}

TEST_F(SingletonTest, SearchReportsMoreThanOneActiveInstanceAndUsesTheFirst) {
    // Subclasses that replace the creation step are never recorded by it.
    struct Unrecorded : Vexlo::SingletonDontDestroy<Unrecorded> {
        // With an empty creation step nothing is recorded and no duplicate is destroyed, so both
        // objects stay alive and only the search can find them.
        void awake() override {}
    };
    auto& first = makeObject("One").addComponent<Unrecorded>();
    makeObject("Two").addComponent<Unrecorded>();
    // Two matches are reported as an error, yet the read still returns an instance: the one
    // created first.
    EXPECT_EQ(Unrecorded::instance(), &first);
    EXPECT_TRUE(log().contains(LogLevel::Error,
                               "[Singleton] Something went really wrong  - there should never be more then 1 "
                               "singletion! Reopening the scene might fix it. Thread: "));

    // The scene kind has a search and a message of its own. The two expected texts differ by one
    // space before the dash, so neither check can pass on the other's report.
    struct UnrecordedScene : Vexlo::BaseSingleton<UnrecordedScene> {
        void awake() override {}
    };
    auto& firstScene = makeObject("Three").addComponent<UnrecordedScene>();
    makeObject("Four").addComponent<UnrecordedScene>();
    EXPECT_EQ(UnrecordedScene::instance(), &firstScene);
    EXPECT_TRUE(log().contains(LogLevel::Error,
                               "[Singleton] Something went really wrong - there should never be more then 1 "
                               "singletion! Reopening the scene might fix it. Thread: "));
}

TEST_F(SingletonTest, OnceQuittingEveryReadYieldsNone) {
    // Both kinds have a live instance before the quit, so null afterwards is due to the quit and
    // not to a missing object.
    makeObject("S").addComponent<SceneManagerLike>();
    makeObject("P").addComponent<PersistentLike>();
    engine().quit();
    log().clear();
    // Reads twice to show that the answer and its message repeat and are not given just once.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(SceneManagerLike::instance(), nullptr);
        EXPECT_EQ(PersistentLike::instance(), nullptr);
    }
    EXPECT_EQ(log().count("[Singleton] Instance 'singleton_test.SceneManagerLike' already destroyed. Returning null."),
              2u);
    // Two reads of the scene kind give two lines. Nothing else is logged, so the persistent kind
    // is silent here.
    EXPECT_EQ(log().lines().size(), 2u);
}

// Relies on tests of one suite running in the order they are written. Run alone or shuffled it
// still passes, but then no earlier quit may have come before it.
TEST_F(SingletonTest, ANewRunStartsWithoutTheQuitFlagOfTheLastOne) {
    // The previous test quit its engine; this engine is a new run.
    auto& s = makeObject("S").addComponent<SceneManagerLike>();
    // A quit flag carried over from the last engine would make this null.
    EXPECT_EQ(SceneManagerLike::instance(), &s);
}

}  // namespace
}  // namespace singleton_test
