/*
 * The picture helpers of Utils are tested here with real rendering and with textures built in
 * memory. One offscreen window serves the whole suite and supplies the OpenGL context, while the
 * engine objects are set up anew for each test. The camera tests render a plain background colour,
 * so a single pixel is enough to tell whether the right image was read.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenWindow.h"
#include "util/common/Utils.h"

using namespace engine;
using Vexlo::Utility::Utils;

class TextureUtilsTest : public testing_support::EngineFixture {
protected:
    static void SetUpTestSuite() { s_window.open(32, 32); }
    static void TearDownTestSuite() { s_window.window.reset(); }
    void SetUp() override {
        EngineFixture::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // a context reports skipped tests and no failures.
        if (!s_window.window) GTEST_SKIP() << "no OpenGL 3.3 context in this environment: " << s_window.error;
    }
    Camera& makeCamera(const Color& background) {
        auto& camera = makeObject("Camera").addComponent<Camera>();
        camera.backgroundColor = background;
        return camera;
    }
    static inline testing_support::OffscreenWindow s_window;
};

TEST_F(TextureUtilsTest, AScreenshotReadsTheCamerasTargetTexture) {
    Camera& camera = makeCamera(Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Utils::getScreenshot(camera), nullptr);
    EXPECT_TRUE(log().contains(LogLevel::Error, "[Utils::getScreenshot] The camera 'Camera' renders into no texture."));

    camera.setTargetTexture(std::make_shared<RenderTexture>(6, 4));
    // The screenshot reads what is already in the target texture, so the camera has to render into
    // it first.
    Renderer::current().renderCamera(camera);
    auto picture = Utils::getScreenshot(camera);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 6);
    EXPECT_EQ(picture->height(), 4);
    // (5, 3) is the last pixel of the 6 by 4 texture, so a picture that was read only in part
    // would fail here.
    EXPECT_EQ(picture->getPixel(5, 3), Color(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(TextureUtilsTest, TheSquarePictureIsWrittenToTheDataFolderAndTheCameraStaysSquare) {
    Camera& camera = makeCamera(Color(1.0f, 0.0f, 0.0f));
    const auto file = Utils::makeSquarePngFromOurVirtualThingy(camera);
    EXPECT_EQ(file, dataDir() / "p.png");
    auto picture = Texture2D::loadImage(file);
    ASSERT_EQ(picture->width(), 512);
    ASSERT_EQ(picture->height(), 512);
    EXPECT_EQ(picture->getPixel(256, 256), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The call leaves its square aspect on the camera but gives up the target texture, so later
    // rendering goes to the screen with a ratio of 1.
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    EXPECT_EQ(camera.targetTexture(), nullptr);  // back to the screen
}

TEST_F(TextureUtilsTest, ASpriteAsWideAsItsTextureIsTheTextureElseACopyOfItsRectangle) {
    auto texture = std::make_shared<Texture2D>(4, 4, Color::black(), "Atlas");
    texture->setPixel(2, 1, Color::red());
    // The rectangle has the full width of 4 but only half the height. The width alone decides, so
    // the texture itself comes back and no copy is made.
    Sprite whole("Whole", Rect{0.0f, 0.0f, 4.0f, 2.0f});
    whole.texture = texture;
    EXPECT_EQ(Utils::textureFromSprite(whole), texture);

    Sprite part("Part", Rect{2.0f, 1.0f, 2.0f, 3.0f});
    part.texture = texture;
    auto copy = Utils::textureFromSprite(part);
    ASSERT_NE(copy, texture);
    EXPECT_EQ(copy->width(), 2);
    EXPECT_EQ(copy->height(), 3);
    // The red pixel at (2, 1) in the atlas is the corner of the rectangle, so it must land at (0,
    // 0) in the copy. A copy that ignored the offset would show black here.
    EXPECT_EQ(copy->getPixel(0, 0), Color::red());
    EXPECT_EQ(copy->getPixel(1, 0), Color::black());

    auto sprite = Utils::convertToSprite(texture);
    EXPECT_EQ(sprite->rect, (Rect{0.0f, 0.0f, 4.0f, 4.0f}));
    EXPECT_EQ(sprite->pivot, Vector2(0.0f));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
    EXPECT_EQ(sprite->texture, texture);
}
