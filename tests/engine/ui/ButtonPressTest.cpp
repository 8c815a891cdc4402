/*
 * Drives a button's press animation by hand and checks the scale and tint it produces. The fixture
 * builds one button with a tinted image, and the tests call the pointer handlers directly, then
 * move time on with advancePress instead of running frames. Expected values are multiples of the
 * resting look, which has to come back after a release or when the object is deactivated.
 */
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::PointerEventData;

class ButtonPressTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& canvas = ui_test::makeCanvas("Canvas");
        auto& rect = ui_test::makeRect("Button", canvas.transform());
        // A resting scale other than 1 shows that pressedScale multiplies the button's own scale
        // instead of replacing it.
        rect.setLocalScale(engine::Vector3(2.0f));
        image = &rect.sceneObject().addComponent<Image>();
        image->color = Color(1.0f, 0.5f, 0.25f, 0.9f);
        button = &rect.sceneObject().addComponent<Button>();
        button->targetGraphic = image;
        button->pressDuration = 0.1f;
    }
    [[nodiscard]] float scale() const { return button->transform().localScale().x; }

    PointerEventData pointer;
    Image* image = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonPressTest, HoldingShrinksAndDarkensAndReleasingRestores) {
    button->onPointerDown(pointer);
    // Half of the 0.1 pressDuration, so the scale must lie strictly between resting and fully
    // pressed.
    button->advancePress(0.05f);
    EXPECT_GT(scale(), 2.0f * button->pressedScale);
    EXPECT_LT(scale(), 2.0f);
    button->advancePress(0.2f);
    EXPECT_FLOAT_EQ(scale(), 2.0f * button->pressedScale);
    EXPECT_FLOAT_EQ(image->color.r, button->pressedTint);
    EXPECT_FLOAT_EQ(image->color.g, 0.5f * button->pressedTint);
    EXPECT_FLOAT_EQ(image->color.a, 0.9f);  // the tint leaves the opacity alone
    button->advancePress(1.0f);             // held: it stays down
    EXPECT_FLOAT_EQ(scale(), 2.0f * button->pressedScale);

    button->onPointerUp(pointer);
    button->advancePress(0.2f);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    EXPECT_FLOAT_EQ(image->color.b, 0.25f);
}

TEST_F(ButtonPressTest, AQuickTapStillDipsAllTheWayAndComesBack) {
    // Press and release in one frame, as a tap shorter than a frame arrives.
    button->onPointerDown(pointer);
    button->onPointerUp(pointer);
    float deepest = 2.0f;
    // Thirty frames of 1/60 make 0.5, five times pressDuration, which leaves room for the way down
    // and back up.
    for (int frame = 0; frame < 30; ++frame) {
        button->advancePress(1.0f / 60.0f);
        deepest = std::min(deepest, scale());
    }
    EXPECT_FLOAT_EQ(deepest, 2.0f * button->pressedScale);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
}

TEST_F(ButtonPressTest, ANonInteractableButtonDoesNotMoveAndDisablingRestoresARestingLook) {
    button->interactable = false;
    button->onPointerDown(pointer);
    button->advancePress(0.2f);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_FLOAT_EQ(button->pressAmount(), 0.0f);

    button->interactable = true;
    button->onPointerDown(pointer);
    button->advancePress(0.2f);
    // No advancePress follows, so deactivating must restore the scale and colour by itself.
    button->sceneObject().setActive(false);  // a panel hidden while its button is held
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.5f);
}

}  // namespace
