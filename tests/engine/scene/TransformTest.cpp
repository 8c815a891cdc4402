/*
 * Checks how position, rotation and scale pass between a transform's local values and the world
 * through its parents, and how the hierarchy itself is edited. A child's world place is its local
 * position scaled, turned and shifted by its parent, in that order, and the world space setters
 * work backwards from there. Comparisons allow a small tolerance because the turns leave rounding
 * errors.
 */
#include <gtest/gtest.h>

#include "tests/support/MathExpectations.h"

#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

using testing_support::expectNear;

class TransformTest : public testing_support::EngineFixture {};

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    Transform& parent = makeObject("parent").transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Transform& child = makeObject("child", &parent).transform();
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then moved by
    // 10 along x.
    child.setLocalPosition({0, 0, 1});

    expectNear(child.position(), {12, 0, 0});  // forward of a yawed, scaled parent
    expectNear(child.forward(), Vectors::right);
    expectNear(child.lossyScale(), {2, 2, 2});

    child.setPosition({10, 5, 0});
    // The world offset (0, 5, 0) is divided by the scale of 2; the yaw leaves the y axis alone.
    expectNear(child.localPosition(), {0, 2.5f, 0});
    child.setRotation(math::identity());
    // No world rotation under a parent yawed by 90 degrees means -90 locally, reported as 270.
    EXPECT_NEAR(child.localEulerAngles().y, 270.0f, 1e-3f);
    expectNear(parent.inverseTransformPoint(parent.transformPoint({1, 2, 3})), {1, 2, 3});
    expectNear(parent.transformDirection(Vectors::forward), Vectors::right);
    expectNear(parent.transformVector(Vectors::forward), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Transform& parent = makeObject("parent").transform();
    parent.setPosition({5, 0, 0});
    parent.setEulerAngles({0, 180, 0});
    Transform& a = makeObject("a").transform();
    a.setPosition({6, 0, 0});
    Transform& b = makeObject("b").transform();
    b.setPosition({6, 0, 0});

    // With true the world place stays, and the offset of 1 along x becomes -1 in a parent yawed by
    // 180. With false the local 6 stays and lands at 5 - 6 = -1.
    a.setParent(&parent, true);
    expectNear(a.position(), {6, 0, 0});
    expectNear(a.localPosition(), {-1, 0, 0});
    b.setParent(&parent, false);
    expectNear(b.localPosition(), {6, 0, 0});
    expectNear(b.position(), {-1, 0, 0});

    a.setParent(nullptr);
    expectNear(a.position(), {6, 0, 0});
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(parent.childCount(), 1u);

    parent.setParent(&b);  // b is parent's child: refused
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_TRUE(log().contains(LogLevel::Error,
                               "[Transform::setParent] 'parent' cannot become a child of itself or of its descendant."));
}

TEST_F(TransformTest, SiblingOrderFindAndLookAt) {
    Transform& root = makeObject("root").transform();
    Transform& first = makeObject("first", &root).transform();
    Transform& second = makeObject("second", &root).transform();
    makeObject("hand", &second);

    second.setAsFirstSibling();
    EXPECT_EQ(root.getChild(0), &second);
    EXPECT_EQ(first.siblingIndex(), 1u);
    first.setSiblingIndex(0);
    EXPECT_EQ(root.children(), (std::vector<Transform*>{&first, &second}));
    EXPECT_EQ(root.getChild(5), nullptr);
    // ASSERT ends the test on a null result, which the next line would dereference.
    ASSERT_NE(root.find("second/hand"), nullptr);
    EXPECT_EQ(root.find("second/hand")->name(), "hand");
    EXPECT_EQ(root.find("nobody"), nullptr);

    first.setPosition({0, 0, 0});
    first.lookAt(Vector3(0, 0, -3));
    expectNear(first.forward(), Vectors::back);
    first.translate({0, 0, 1});  // along its own forward
    expectNear(first.position(), {0, 0, -1});
}

}  // namespace
