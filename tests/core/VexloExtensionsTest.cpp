/*
 * Checks the static helpers that change one part of a transform or of a graphic's colour and leave
 * the rest as it was. Each test builds scene objects through the engine fixture, calls a helper on
 * a component and reads the result back from that component.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "core/VexloExtensions.h"

namespace {

using engine::Vector3;
using Vexlo::VexloExtensions;

class VexloExtensionsTest : public testing_support::EngineFixture {};

TEST_F(VexloExtensionsTest, CoordinateSettersReplaceOneWorldCoordinateAndReturnTheOldOne) {
    auto& parent = makeObject("Panel");
    parent.transform().setPosition({10, 20, 30});
    auto& element = makeObject("Label", &parent.transform());
    element.transform().setLocalPosition({1, 2, 3});

    // The parent has no rotation or scale, so the label starts at world 10+1, 20+2, 30+3. Each
    // setter must return its old world value, and the later two also show that the earlier calls
    // left y and z alone.
    EXPECT_FLOAT_EQ(VexloExtensions::setX(element.transform(), 5), 11);
    EXPECT_FLOAT_EQ(VexloExtensions::setY(element.transform(), 6), 22);
    EXPECT_FLOAT_EQ(VexloExtensions::setZ(element.transform(), 7), 33);
    const Vector3 world = element.transform().position();
    EXPECT_FLOAT_EQ(world.x, 5);
    EXPECT_FLOAT_EQ(world.y, 6);
    EXPECT_FLOAT_EQ(world.z, 7);
    // World x of 5 under a parent at 10 leaves a local x of 5 - 10 = -5.
    EXPECT_FLOAT_EQ(element.transform().localPosition().x, -5);  // world, not local
}

TEST_F(VexloExtensionsTest, SetScaleIsUniformAndLocal) {
    auto& element = makeObject("Icon");
    VexloExtensions::setScale(element.transform(), 0.5f);
    EXPECT_EQ(element.transform().localScale(), Vector3(0.5f));
}

}  // namespace

namespace {

TEST_F(VexloExtensionsTest, SetAlphaKeepsTheColourOfImagesAndText) {
    auto& image = makeObject("Image").addComponent<engine::Image>();
    image.color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    // Red, green and blue are compared exactly, so they must be carried over and not recomputed.
    VexloExtensions::setAlpha(image, 0.25f);
    EXPECT_EQ(image.color, engine::Color(0.2f, 0.4f, 0.6f, 0.25f));

    auto& text = makeObject("Text").addComponent<engine::Text>();
    text.color = engine::Color(1.0f, 0.0f, 0.5f, 0.5f);
    VexloExtensions::setAlpha(text, 0.0f);
    EXPECT_EQ(text.color, engine::Color(1.0f, 0.0f, 0.5f, 0.0f));
}

}  // namespace
