#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

struct Marker : Component {};
struct Special : Marker {};

class SceneObjectTest : public testing_support::EngineFixture {};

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
    EXPECT_EQ(root.getComponentsInChildren<Marker>(), (std::vector<Marker*>{&onRoot, &deep}));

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
    world().dontDestroyOnLoad(keeper);
    Marker& inLevel = player.addComponent<Marker>();

    EXPECT_EQ(world().findWithTag("Player"), &player);
    EXPECT_EQ(world().findObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(world().findWithTag("Nobody"), nullptr);
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&kept, &inLevel}));

    world().unloadScene(level);
    EXPECT_EQ(world().findObjectsOfType<Marker>(), (std::vector<Marker*>{&kept}));
    EXPECT_EQ(keeper.scene(), &world().persistentScene());
    EXPECT_EQ(world().findWithTag("Player"), nullptr);
}

}  // namespace
