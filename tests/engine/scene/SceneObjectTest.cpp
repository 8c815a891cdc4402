/*
 * Checks how scene objects and the world look up components, tags and types, and how activation
 * and destruction change what those lookups return. The small component types give the queries
 * something to tell apart: a derived one that a search for its base must also find, and one
 * carrying an interface that is no component. Two more act from onDestroy, while their object is
 * half gone. Object::destroy takes effect during a later step, so tests step before looking again,
 * while destroyImmediate has run the hooks by the time it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

struct Marker : Component {};
struct Special : Marker {};
struct Other : Component {};
/// An interface beside Component, as the game's IDamageable is.
struct Shootable {
    virtual ~Shootable() = default;
};
// Shootable is a second base beside the component one, so a search by it has to hand back the
// address of that base part, not of the component.
struct Target : Other, Shootable {};

/// While its object is destroyed, records what both component queries see of its Markers.
struct DestroyWitness : Component {
    // Both vectors belong to the test; they must be set before the object is destroyed and outlive
    // it, since the hook writes through them.
    std::vector<Marker*>* listedOut = nullptr;
    std::vector<Marker*>* visitedOut = nullptr;
    void onDestroy() override {
        *listedOut = sceneObject().getComponents<Marker>();
        sceneObject().forEachComponent<Marker>([&](Marker& m) { visitedOut->push_back(&m); });
    }
};

/// Notes its label when destroyed, and may destroy another object from that hook.
struct DestroyNote : Component {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    SceneObject* alsoDestroy = nullptr;
    void onDestroy() override {
        journal->push_back(label);
        // The pointer is cleared before the nested destruction begins, so the hook could not
        // destroy the same object twice if it were entered again.
        if (alsoDestroy) Object::destroyImmediate(std::exchange(alsoDestroy, nullptr));
    }
};

class SceneObjectTest : public testing_support::EngineFixture {};

TEST_F(SceneObjectTest, ADestroyHookThatDestroysAnotherObjectLeavesTheFirstDestructionWhole) {
    std::vector<std::string> journal;
    auto note = [&](SceneObject& on, const char* label, SceneObject* alsoDestroy = nullptr) {
        auto& n = on.addComponent<DestroyNote>();
        n.journal = &journal;
        n.label = label;
        n.alsoDestroy = alsoDestroy;
    };
    SceneObject& other = makeObject("other");
    note(other, "other");
    note(makeObject("otherChild", &other.transform()), "otherChild");
    SceneObject& first = makeObject("first");
    note(first, "first.a", &other);  // a destruction inside this one's
    note(first, "first.b");
    note(makeObject("firstChild", &first.transform()), "firstChild");
    Object::destroyImmediate(&first);
    // The hook of first.a destroys other and its child in full before first.b runs. An object's
    // own components come before its children's, and the nested run neither skips nor repeats what
    // was left of the outer one.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.a", "other", "otherChild", "first.b", "firstChild"}));
    // And again, with the snapshots the first destructions left behind.
    journal.clear();
    SceneObject& again = makeObject("again");
    note(again, "again");
    Object::destroyImmediate(&again);
    EXPECT_EQ(journal, (std::vector<std::string>{"again"}));
}

TEST_F(SceneObjectTest, ComponentsAreFoundOnTheObjectItsChildrenAndParents) {
    SceneObject& root = makeObject("root");
    SceneObject& child = makeObject("child", &root.transform());
    SceneObject& grandChild = makeObject("grandChild", &child.transform());
    Marker& onRoot = root.addComponent<Marker>();
    Special& deep = grandChild.addComponent<Special>();

    EXPECT_EQ(root.componentCount(), 2u);  // the transform counts and comes first
    EXPECT_EQ(root.componentAt(0), &root.transform());
    EXPECT_EQ(root.getComponent<Marker>(), &onRoot);
    EXPECT_EQ(child.getComponent<Marker>(), nullptr);
    EXPECT_EQ(child.getComponentInChildren<Special>(), &deep);
    EXPECT_EQ(grandChild.getComponentInParent<Marker>(), &deep);  // itself first
    EXPECT_EQ(child.getComponentInParent<Marker>(), &onRoot);
    // The list starts with the object itself and goes down two levels; the Special counts because
    // it derives from Marker.
    EXPECT_EQ(root.getComponentsInChildren<Marker>(), (std::vector<Marker*>{&onRoot, &deep}));

    // Deactivating child hides grandChild as well, so onRoot alone is left unless inactive objects
    // are asked for with true.
    child.setActive(false);
    EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsAncestors) {
    SceneObject& root = makeObject("root");
    SceneObject& child = makeObject("child", &root.transform());
    root.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Its own flag was never cleared, so leaving the inactive parent is enough to make child
    // active again.
    child.transform().setParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(SceneObjectTest, FindingByTagAndTypeAcrossScenesAndThePersistentArea) {
    Scene& level = world().createScene("Level");
    SceneObject& player = SceneObject::createIn(level, "Player");
    player.setTag("Player");
    SceneObject& hidden = SceneObject::createIn(level, "Hidden");
    hidden.setTag("Player");
    hidden.setActive(false);
    SceneObject& keeper = makeObject("Keeper");
    Marker& kept = keeper.addComponent<Marker>();
    // Moves keeper into the persistent scene, which searches by type still cover and the unloading
    // of Level leaves alone.
    world().dontDestroyOnLoad(keeper);
    Marker& inLevel = player.addComponent<Marker>();

    // Hidden carries the same tag but is inactive, so neither tag search reports it.
    EXPECT_EQ(world().findWithTag("Player"), &player);
    EXPECT_EQ(world().findObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(world().findWithTag("Nobody"), nullptr);
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&kept, &inLevel}));

    world().unloadScene(level);
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&kept}));
    EXPECT_EQ(keeper.scene(), &world().persistentScene());
    EXPECT_EQ(world().findWithTag("Player"), nullptr);
}

// The visitor and the list must agree on content and order, even halfway through a destruction, so
// that one can stand in for the other.
TEST_F(SceneObjectTest, VisitingComponentsInPlaceSeesWhatTheListedQuerySees) {
    SceneObject& object = makeObject("object");
    Marker& first = object.addComponent<Marker>();
    object.addComponent<Other>();
    Special& second = object.addComponent<Special>();
    auto& witness = object.addComponent<DestroyWitness>();
    Marker* const last = &object.addComponent<Marker>();

    std::vector<Marker*> visited;
    object.forEachComponent<Marker>([&](Marker& m) { visited.push_back(&m); });
    EXPECT_EQ(visited, (std::vector<Marker*>{&first, &second, last}));
    EXPECT_EQ(visited, object.getComponents<Marker>());

    // Hooks run in creation order: when the witness's runs, only the Marker after it is still live.
    std::vector<Marker*> listedWhileDying, visitedWhileDying;
    witness.listedOut = &listedWhileDying;
    witness.visitedOut = &visitedWhileDying;
    Object::destroy(&object);
    step(1);
    EXPECT_EQ(listedWhileDying, (std::vector<Marker*>{last}));
    EXPECT_EQ(visitedWhileDying, listedWhileDying);
}

TEST_F(SceneObjectTest, FindingByTypeIntoAKeptVectorMatchesTheReturnedList) {
    SceneObject& a = makeObject("a");
    SceneObject& b = makeObject("b");
    Marker& onA = a.addComponent<Marker>();
    Special& onB = b.addComponent<Special>();
    b.setActive(false);

    SceneObject& stale = makeObject("stale");
    // By the time of the search this pointer belongs to a destroyed component; a search that
    // appended would leave it in front of onA.
    std::vector<Marker*> kept{&stale.addComponent<Marker>()};
    Object::destroy(&stale);
    step(1);

    world().findObjectsOfType(kept);  // what it held before is dropped, not appended to
    EXPECT_EQ(kept, world().findObjectsOfType<Marker>());
    EXPECT_EQ(kept, (std::vector<Marker*>{&onA}));
    world().findObjectsOfType(kept, true);
    EXPECT_EQ(kept, world().findObjectsOfType<Marker>(true));
    EXPECT_EQ(kept, (std::vector<Marker*>{&onA, &onB}));
}

// A search remembers the type's components; what is added, removed or destroyed afterwards,
// in any scene, shows in the next search as it would in a walk of every component.
TEST_F(SceneObjectTest, FindingByTypeKeepsUpWithComponentsMadeAndDestroyedAfterTheFirstSearch) {
    SceneObject& a = makeObject("a");
    Marker& first = a.addComponent<Marker>();
    // This search and the empty one for Shootable come before the rest is made, so a remembered
    // result has to be brought up to date by what follows, even for a type that had no matches.
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&first}));
    EXPECT_TRUE(world().findObjectsOfType<Shootable>().empty());

    SceneObject& b = makeObject("b");
    Special& second = b.addComponent<Special>();
    Target& target = b.addComponent<Target>();
    Scene& level = world().createScene("Level");
    SceneObject& c = SceneObject::createIn(level, "c");
    Marker& third = c.addComponent<Marker>();
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&first, &second, &third}));
    EXPECT_EQ(world().findObjectsOfType<Shootable>(), (std::vector<Shootable*>{static_cast<Shootable*>(&target)}));
    EXPECT_EQ(world().findObjectOfType<Other>(), &target);

    // Destroys the component alone: b and its Target live on until b itself is destroyed below.
    Object::destroy(&second);
    step(1);
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&first, &third}));
    // No destroy call is made for c here; unloading its scene has to take third out of the search
    // result too.
    world().unloadScene(level);
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&first}));
    Object::destroy(&b);
    step(1);
    EXPECT_TRUE(world().findObjectsOfType<Shootable>().empty());
    EXPECT_EQ(world().findObjectOfType<Other>(), nullptr);

    Marker& fourth = makeObject("d").addComponent<Marker>();
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&first, &fourth}));
}

// The first active object with the tag, depth first, even below an inactive one's siblings.
TEST_F(SceneObjectTest, FindingByTagSkipsInactiveSubtreesAndStopsAtTheFirst) {
    SceneObject& off = makeObject("off");
    SceneObject& underOff = makeObject("underOff", &off.transform());
    underOff.setTag("Player");
    off.setActive(false);
    SceneObject& on = makeObject("on");
    SceneObject& deep = makeObject("deep", &makeObject("middle", &on.transform()).transform());
    deep.setTag("Player");
    SceneObject& later = makeObject("later");
    later.setTag("Player");
    // Depth first puts deep ahead of later, although later sits higher in the tree. Once off is
    // active again, underOff wins because off was made before on.
    EXPECT_EQ(world().findWithTag("Player"), &deep);
    EXPECT_EQ(world().findObjectsWithTag("Player"), (std::vector<SceneObject*>{&deep, &later}));
    off.setActive(true);
    EXPECT_EQ(world().findWithTag("Player"), &underOff);
}

}  // namespace
