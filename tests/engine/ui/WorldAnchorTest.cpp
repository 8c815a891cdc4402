/*
 * Checks that a UI element with a world anchor is placed at its target plus an offset, and turned
 * according to an optional viewer. The fixture builds the target, a camera and the anchored label,
 * but leaves the viewer unset, so the tests about rotation set it themselves. Positions are
 * changed first and a frame is stepped afterwards, because the anchor applies them during the
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldAnchor.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class WorldAnchorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        character = &makeObject("Character");
        viewer = &makeObject("Camera");
        viewer->transform().setPosition({0, 10, -10});
        label = &SceneObject::create<RectTransform>("Label");
        anchor = &label->addComponent<WorldAnchor>();
        anchor->target = &character->transform();
        anchor->offset = {0, 2.5f, 0};
    }
    SceneObject* character = nullptr;
    SceneObject* viewer = nullptr;
    SceneObject* label = nullptr;
    WorldAnchor* anchor = nullptr;
};

TEST_F(WorldAnchorTest, FollowsItsTargetAtTheOffsetEveryFrame) {
    character->transform().setPosition({3, 0, 4});
    step(1);
    // The target at (3, 0, 4) plus the offset (0, 2.5, 0).
    EXPECT_EQ(label->transform().position(), Vector3(3, 2.5f, 4));
    character->transform().setPosition({-1, 1, 0});
    step(1);
    EXPECT_EQ(label->transform().position(), Vector3(-1, 3.5f, 0));
    // Once the target is gone the element stays where it was last placed.
    Object::destroy(character);
    step(2);
    EXPECT_EQ(label->transform().position(), Vector3(-1, 3.5f, 0));
}

TEST_F(WorldAnchorTest, FacesAwayFromTheViewerLikeItsView) {
    anchor->viewer = &viewer->transform();
    character->transform().setPosition({0, 0, 0});
    step(1);
    // Forward runs from the viewer to the element, not back at the viewer: (0, -7.5, 10) has
    // length 12.5, which gives (0, -0.6, 0.8).
    const Vector3 expected = glm::normalize(Vector3(0, 2.5f, 0) - Vector3(0, 10, -10));
    const Vector3 forward = label->transform().forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-5f);
    EXPECT_NEAR(forward.y, expected.y, 1e-5f);
    EXPECT_NEAR(forward.z, expected.z, 1e-5f);
}

TEST_F(WorldAnchorTest, UprightElementsTurnOnlyAboutTheVerticalAxis) {
    anchor->viewer = &viewer->transform();
    anchor->keepUpright = true;
    character->transform().setPosition({10, 0, -10});
    step(1);
    // The viewer is straight along -x from the element, and above it.
    const Vector3 forward = label->transform().forward();
    // The element is at (10, 2.5, -10), so the view direction is (10, -7.5, 0); without its height
    // part that is (1, 0, 0).
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(label->transform().up().y, 1.0f, 1e-5f);
}

TEST_F(WorldAnchorTest, AViewerAtTheElementKeepsTheLastRotation) {
    anchor->viewer = &viewer->transform();
    step(1);
    const Quaternion before = label->transform().rotation();
    // This is exactly where the element is, so the view direction has no length and gives no
    // rotation to turn to.
    viewer->transform().setPosition({0, 2.5f, 0});
    step(1);
    EXPECT_EQ(label->transform().rotation(), before);
}

}  // namespace
