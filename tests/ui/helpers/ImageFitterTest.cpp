/*
 * Checks that a rectangle is shrunk along one axis until it has the proportions of the sprite it
 * shows. The helper builds an image, or a button whose image is on a child, and the test then adds
 * the fitter. The fit happens while the component is being added, so the results are read without
 * running a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"
#include "ui/helpers/ImageFitter.h"

namespace {

using engine::Vector2;
using Vexlo::UIAspectRatioFitter;

class UIAspectRatioFitterTest : public testing_support::EngineFixture {
protected:
    /// An image of `rectSize` showing a sprite of `spriteSize`, inactive until the fitter is added.
    engine::SceneObject& makeImage(Vector2 rectSize, Vector2 spriteSize, bool onButton = false) {
        // The fixture owns the sprite and the image gets a plain pointer. Another call frees the
        // previous sprite, so call this once per test, or stop using the earlier image.
        sprite = std::make_unique<engine::Sprite>("Icon", engine::Rect{0, 0, spriteSize.x, spriteSize.y});
        auto& canvas = engine::SceneObject::create<engine::RectTransform>("Canvas");
        canvas.addComponent<engine::Canvas>();
        auto& object = engine::SceneObject::create<engine::RectTransform>("Icon", &canvas.transform());
        dynamic_cast<engine::RectTransform&>(object.transform()).setSizeDelta(rectSize);
        if (onButton) {
            // The button's target graphic lives on a child: that image is the one fitted.
            auto& child = engine::SceneObject::create<engine::RectTransform>("Graphic", &object.transform());
            auto& graphic = child.addComponent<engine::Image>();
            graphic.setSprite(sprite.get());
            object.addComponent<engine::Button>().targetGraphic = &graphic;
        } else {
            object.addComponent<engine::Image>().setSprite(sprite.get());
        }
        return object;
    }
    static engine::RectTransform& rectOf(engine::SceneObject& o) {
        return dynamic_cast<engine::RectTransform&>(o.transform());
    }
    std::unique_ptr<engine::Sprite> sprite;
};

TEST_F(UIAspectRatioFitterTest, ASquareSpriteInAWideRectangleNarrowsIt) {
    auto& object = makeImage({200, 100}, {64, 64});
    auto& fitter = object.addComponent<UIAspectRatioFitter>();
    // The sprite's ratio of 1 is below the rectangle's 2, so the height stays and the width
    // becomes 100 × 1 = 100. The exchange rate is new size over old: 100/200 and 100/100.
    EXPECT_EQ(rectOf(object).sizeDelta(), Vector2(100, 100));
    EXPECT_EQ(fitter.exchangeRate(), Vector2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(fitter.textureAspectRatio, 1.0f);
    EXPECT_FLOAT_EQ(fitter.rectAspectRatio, 2.0f);
}

TEST_F(UIAspectRatioFitterTest, AWideSpriteInASquareRectangleLowersIt) {
    auto& object = makeImage({100, 100}, {200, 50}, true);
    auto& fitter = object.addComponent<UIAspectRatioFitter>();
    // Here the sprite is the wider one, 4 against 1, so the width stays and the height becomes 100
    // / 4 = 25. The size checked is the button's own, though the sprite is on its child.
    EXPECT_EQ(rectOf(object).sizeDelta(), Vector2(100, 25));
    EXPECT_EQ(fitter.exchangeRate(), Vector2(1.0f, 0.25f));
}

TEST_F(UIAspectRatioFitterTest, NearlyEqualRatiosAndMissingImagesChangeNothing) {
    // The ratios 1.005 and 1 are close enough to count as equal, so the width is not trimmed by
    // half a pixel.
    auto& close = makeImage({100, 100}, {100.5f, 100});
    close.addComponent<UIAspectRatioFitter>();
    EXPECT_EQ(rectOf(close).sizeDelta(), Vector2(100, 100));

    auto& bare = engine::SceneObject::create<engine::RectTransform>("Bare");
    auto& fitter = bare.addComponent<UIAspectRatioFitter>();
    EXPECT_EQ(fitter.exchangeRate(), Vector2(1.0f, 1.0f));
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[UIAspectRatioFitter::Start] image is not active: Bare"));
}

}  // namespace
