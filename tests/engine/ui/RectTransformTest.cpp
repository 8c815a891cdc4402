/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rectangle, and how a
 * layout pass carries the screen size down a tree of canvases and panels. Setters on a rectangle
 * show their effect at once, for its children too. A new screen size reaches existing canvases
 * through a layout pass, so tests that change it run one before reading sizes. Unless a test sets
 * another size, the numbers assume a screen of 1080 x 1920 pixels.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;
using ui_test::makeCanvas;
using ui_test::makeRect;

class RectTransformTest : public testing_support::EngineFixture {};

// rect() is measured from the pivot, so its centre is the local origin only when the pivot is in
// the middle. For a 200 x 100 rectangle with its pivot at the bottom-left corner the local centre
// is {100, 50}; with the pivot at {10, 20} the world centre is {110, 70}.
Vector2 worldCentre(const engine::RectTransform& rect) {
    const Vector3 p = rect.transformPoint(Vector3(rect.rect().center(), 0.0f));
    return {p.x, p.y};
}

// One row of the anchoring table. The expected rectangle is x, y, width and height relative to the
// pivot, while the expected centre is in world space.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expectedRect;
    Vector2 expectedWorldCentre;  // screen pixels on the 1080 x 1920 default screen
};

// In the last row the anchors span 1080 x 384 pixels and the size delta of -40 narrows that to
// 1040, centred at y 192. In the row above it the pivot is the top edge at 1920 - 10 = 1910, so an
// 80 pixel high box has its centre at 1870.
const AnchorCase kAnchorCases[] = {
    {"stretched full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}, {540, 960}},
    {"centred fixed size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {0, 0},
     {-100, -50, 200, 100},
     {540, 960}},
    {"bottom-left corner, pivot at its corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {200, 100},
     {10, 20},
     {0, 0, 200, 100},
     {110, 70}},
    {"top edge, hanging below it",
     {0.5f, 1},
     {0.5f, 1},
     {0.5f, 1},
     {300, 80},
     {0, -10},
     {-150, -80, 300, 80},
     {540, 1870}},
    {"stretched across the bottom fifth",
     {0, 0},
     {1, 0.2f},
     {0.5f, 0.5f},
     {-40, 0},
     {0, 0},
     {-520, -192, 1040, 384},
     {540, 192}},
};

TEST_F(RectTransformTest, AnchoringCases) {
    auto& canvas = makeCanvas("Canvas");
    for (const AnchorCase& c : kAnchorCases) {
        // Adds the row's name to a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        auto& rect =
            makeRect(c.name, canvas.transform(), c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition, c.pivot);
        EXPECT_EQ(rect.rect(), c.expectedRect);
        EXPECT_EQ(rect.anchoredPosition(), c.anchoredPosition);
        const Vector2 centre = worldCentre(rect);
        EXPECT_NEAR(centre.x, c.expectedWorldCentre.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.expectedWorldCentre.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersRelativeToTheirAnchors) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Panel", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
    rect.setOffsetMin({10, 20});
    rect.setOffsetMax({-30, -40});
    // The width is 1080 - 10 - 30 and the height 1920 - 20 - 40. With the pivot in the middle, the
    // anchored position is the midpoint of the two offsets: (10 - 30) / 2 and (20 - 40) / 2, both
    // -10.
    EXPECT_EQ(rect.rect().size(), Vector2(1040, 1860));
    EXPECT_EQ(rect.anchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(rect.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect.offsetMax(), Vector2(-30, -40));
}

TEST_F(RectTransformTest, ALocalPositionTweenMovesTheAnchoredPosition) {
    auto& canvas = makeCanvas("Canvas");
    auto& panel = makeRect("Panel", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
    // Local and anchored position are two views of one value, so writing either must update the
    // other. They are equal here because the panel's anchors and pivot are centred on its parent.
    panel.setLocalPosition({0, 1920, 0});
    EXPECT_EQ(panel.anchoredPosition(), Vector2(0, 1920));
    panel.setAnchoredPosition({0, 0});
    EXPECT_EQ(panel.localPosition(), Vector3(0, 0, 0));
}

TEST_F(RectTransformTest, ChangingAParentsAnchorsPlacesItsChildrenAgain) {
    auto& canvas = makeCanvas("Canvas");
    auto& panel = makeRect("SafePanel", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
    auto& header = makeRect("Header", panel, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -50}, {0.5f, 0.5f});
    EXPECT_NEAR(worldCentre(header).y, 1920 - 50, 1e-3f);
    // The panel's top edge drops from 1920 to 1728, so the header's centre moves from 1870 to
    // 1678. Its anchored position stays the same because it is measured from that edge.
    panel.setAnchors({0, 0.1f}, {1, 0.9f});
    EXPECT_EQ(header.anchoredPosition(), Vector2(0, -50));
    EXPECT_NEAR(worldCentre(header).y, 1920 * 0.9f - 50, 1e-2f);
}

TEST_F(RectTransformTest, TheCanvasFollowsTheScreenAtTheNextLayoutPass) {
    auto& canvas = makeCanvas("Canvas");
    auto& corner = makeRect("Corner", canvas.transform(), {1, 1}, {1, 1}, {100, 100}, {-50, -50});
    // The box is anchored to the top-right corner, so its centre must follow that corner to {1870,
    // 1030}.
    Screen::setSize(1920, 1080);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(ui_test::rectOf(canvas.sceneObject()).rect().size(), Vector2(1920, 1080));
    const Vector2 centre = worldCentre(corner);
    EXPECT_NEAR(centre.x, 1920 - 50, 1e-3f);
    EXPECT_NEAR(centre.y, 1080 - 50, 1e-3f);
}

TEST_F(RectTransformTest, EachLayoutPassFindsTheCanvasesThatExistThen) {
    // The pass keeps its canvas list between calls; a canvas gone or new must not be missed.
    auto& leaving = makeCanvas("Leaving");
    auto& staying = makeCanvas("Staying");
    // This pass runs while both canvases exist, so the kept list has seen the one that is
    // destroyed next.
    engine::Canvas::forceUpdateCanvases();
    engine::Object::destroy(&leaving.sceneObject());
    step(1);

    Screen::setSize(1920, 1080);
    auto& arriving = makeCanvas("Arriving");
    // The size changes again after the new canvas was made. It can measure 720 x 1280 below only
    // if the pass found it, not because it was sized on creation.
    Screen::setSize(720, 1280);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(ui_test::rectOf(staying.sceneObject()).rect().size(), Vector2(720, 1280));
    EXPECT_EQ(ui_test::rectOf(arriving.sceneObject()).rect().size(), Vector2(720, 1280));
}

TEST_F(RectTransformTest, TheLayoutPassSizesOnlyRootCanvasesAndPlacesDeepTreesInTheirParents) {
    auto& root = makeCanvas("Root");
    auto& panel = makeRect("Panel", root.transform(), {0, 0}, {1, 1}, {0, 0});
    // A canvas two levels below the root, and one below a disabled canvas: both are nested.
    auto& quarter = makeRect("Quarter", panel, {0, 0}, {0.5f, 0.5f}, {0, 0});
    auto& nested = quarter.sceneObject().addComponent<engine::Canvas>();
    auto& off = makeCanvas("Off");
    // A disabled canvas still counts as the parent canvas of those below it. The expected 1900 x
    // 1060 is the new screen less 20 each way, so the disabled root must have been resized as
    // well.
    off.setEnabled(false);
    auto& underOff = makeRect("UnderOff", off.transform(), {0, 0}, {1, 1}, {-20, -20});
    underOff.sceneObject().addComponent<engine::Canvas>();
    auto& leaf = makeRect("Leaf", quarter, {0, 0}, {1, 1}, {0, 0});
    // The pass gives the screen's size to root canvases, so a nested one taken for a root would
    // lose its half-by-half anchoring.
    EXPECT_FALSE(nested.isRootCanvas());

    Screen::setSize(1920, 1080);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(quarter.rect().size(), Vector2(960, 540));  // a quarter of the screen, not all of it
    EXPECT_EQ(leaf.rect().size(), Vector2(960, 540));
    EXPECT_EQ(underOff.rect().size(), Vector2(1900, 1060));
    // Three levels down, the leaf is placed in its parent's new rectangle.
    const Vector2 centre = worldCentre(leaf);
    EXPECT_NEAR(centre.x, 480, 1e-3f);
    EXPECT_NEAR(centre.y, 270, 1e-3f);
}

TEST_F(RectTransformTest, AWorldSpaceTreeKeepsItsOwnSizeAndFollowsItsSetters) {
    // Built the way a template builds it: the fields are in place before the canvas wakes.
    engine::SceneObject* object = nullptr;
    {
        // While this guard lives the canvas has not woken, so world space is set before it could
        // take the screen's size. The block must end before the layout pass below.
        engine::DeferredLifecycle building(engine::World::current());
        object = &engine::SceneObject::create<engine::RectTransform>("Bar");
        object->addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        ui_test::rectOf(*object).setSizeDelta({2, 0.4f});
    }
    auto& board = ui_test::rectOf(*object);
    auto& fill = makeRect("Fill", board, {0, 0}, {1, 1}, {0, 0});
    Screen::setSize(1920, 1080);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(board.rect().size(), Vector2(2, 0.4f));  // not the screen's
    EXPECT_EQ(fill.rect().size(), Vector2(2, 0.4f));
    // A health bar shrinks its fill through the setters, which place it at once.
    fill.setAnchorMax({0.25f, 1});
    // A quarter of the board's width of 2. The board runs from -1 to 1, so the fill covers -1 to
    // -0.5 and its centre is at -0.75.
    EXPECT_NEAR(fill.rect().width, 0.5f, 1e-6f);
    EXPECT_NEAR(worldCentre(fill).x, -0.75f, 1e-6f);
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthHeightOrABlend) {
    Screen::setSize(540, 960);
    auto& canvas = makeCanvas("Canvas");
    auto& scaler = canvas.sceneObject().addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    // The scaler was added and set up after the canvas was made, so the layout has to run again to
    // use it.
    canvas.updateLayout();
    // 540 / 1080 and 960 / 1920 are both 0.5, so the match setting makes no difference yet. The
    // canvas keeps its reference size in its own units and is drawn at half scale.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(ui_test::rectOf(canvas.sceneObject()).rect().size(), Vector2(1080, 1920));
    auto& full = makeRect("Full", canvas.transform(), {0, 0}, {1, 1}, {0, 0});
    // The corner is 540 canvas units right of the centre, which is 270 pixels at half scale; added
    // to the centre at 270 that reaches the screen's edge at 540.
    const Vector3 topRight = full.transformPoint({full.rect().xMax(), full.rect().yMax(), 0});
    EXPECT_NEAR(topRight.x, 540, 1e-3f);
    EXPECT_NEAR(topRight.y, 960, 1e-3f);

    Screen::setSize(1080, 960);  // width asks for 1, height for 0.5
    scaler.matchWidthOrHeight = 0.0f;
    // Read without a layout pass, so the scaler must work out the factor from the current screen
    // and settings.
    EXPECT_FLOAT_EQ(scaler.scaleFactor(), 1.0f);
    scaler.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(scaler.scaleFactor(), 0.5f);
    // An even blend of 1 and 0.5 is the square root of their product, 0.7071, and not their
    // average of 0.75.
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(scaler.scaleFactor(), 0.70710678f, 1e-6f);  // the geometric mean
}

}  // namespace
