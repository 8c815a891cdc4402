/*
 * Checks that a panel's anchors follow the screen's safe area, expressed as fractions of the
 * screen size. Tests set the screen state first and then build the panel, which fits itself as it
 * comes to life; later changes are picked up during a step. Logging is switched on, so the number
 * of info lines tells how many fits took place.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"
#include "ui/helpers/SafeArea.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::Vector2;
using Vexlo::SafeArea;

class SafeAreaTest : public testing_support::EngineFixture {
protected:
    // The simulated device is static and would leak into the following tests if it were not reset.
    void TearDown() override {
        SafeArea::Sim = SafeArea::SimDevice::None;
        EngineFixture::TearDown();
    }
    SafeArea& makePanel(bool conformX = true, bool conformY = true) {
        auto& canvas = engine::SceneObject::create<engine::RectTransform>("Canvas");
        canvas.addComponent<engine::Canvas>();
        // Holds back the component's lifecycle callbacks until this function returns. Without it
        // the first fit would run inside addComponent, before the flags below are set.
        engine::DeferredLifecycle defer(world());
        panel = &engine::SceneObject::create<engine::RectTransform>("SafePanel", &canvas.transform());
        auto& area = panel->addComponent<SafeArea>();
        area.ConformX = conformX;
        area.ConformY = conformY;
        area.Logging = true;
        return area;
    }
    engine::RectTransform& rect() { return dynamic_cast<engine::RectTransform&>(panel->transform()); }
    void expectAnchors(Vector2 min, Vector2 max) {
        EXPECT_NEAR(rect().anchorMin().x, min.x, 1e-6f);
        EXPECT_NEAR(rect().anchorMin().y, min.y, 1e-6f);
        EXPECT_NEAR(rect().anchorMax().x, max.x, 1e-6f);
        EXPECT_NEAR(rect().anchorMax().y, max.y, 1e-6f);
    }
    engine::SceneObject* panel = nullptr;
};

TEST_F(SafeAreaTest, ThePanelIsAnchoredToTheSafeAreaAndEachFitIsLogged) {
    Screen::setSafeArea({0, 96, 1080, 1728});
    makePanel();
    // 96 / 1920 = 0.05 and (96 + 1728) / 1920 = 0.95; the full width gives 0 and 1.
    expectAnchors({0, 0.05f}, {1, 0.95f});
    EXPECT_TRUE(
        log().contains(engine::LogLevel::Info,
                       "New safe area applied to SafePanel: x=0, y=96, w=1080, h=1728 on full extents w=1080, h=1920"));
}

TEST_F(SafeAreaTest, ConformFlagsChooseTheAxesThatFollowTheSafeArea) {
    struct Case {
        bool conformX, conformY;
        Vector2 min, max;
    };
    const Case cases[] = {
        {true, true, {0.1f, 0.05f}, {0.9f, 0.95f}},
        {false, true, {0, 0.05f}, {1, 0.95f}},
        {true, false, {0.1f, 0}, {0.9f, 1}},
        {false, false, {0, 0}, {1, 1}},
    };
    // Horizontally 108 / 1080 = 0.1 and (108 + 864) / 1080 = 0.9. An axis that does not conform
    // spans 0 to 1 instead.
    Screen::setSafeArea({108, 96, 864, 1728});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.conformX << c.conformY);
        // Each pass builds a fresh canvas and panel, and rect() refers to the newest.
        makePanel(c.conformX, c.conformY);
        expectAnchors(c.min, c.max);
    }
}

TEST_F(SafeAreaTest, ItFitsAgainAfterARotationEvenWithTheSamePixels) {
    Screen::setSafeArea({0, 0, 1080, 1800});
    auto& area = makePanel();
    step();
    // Drops the line logged by the first fit, so that the counts below cover later steps alone.
    log().clear();
    step();
    EXPECT_EQ(log().count(engine::LogLevel::Info), 0u);  // nothing changed, no fit

    rect().setAnchors({0.3f, 0.3f}, {0.6f, 0.6f});  // disturbed, to see the next fit
    Screen::setOrientation(engine::ScreenOrientation::LandscapeLeft);
    step();
    EXPECT_EQ(log().count(engine::LogLevel::Info), 1u);
    expectAnchors({0, 0}, {1, 1800.0f / 1920.0f});
    EXPECT_EQ(area.LastOrientation, engine::ScreenOrientation::LandscapeLeft);

    Screen::setSize(1920, 1080);  // a new size refits too
    Screen::setSafeArea({0, 0, 1800, 1080});
    step();
    expectAnchors({0, 0}, {1800.0f / 1920.0f, 1});
    EXPECT_EQ(area.LastScreenSize, engine::Vector2Int(1920, 1080));
}

TEST_F(SafeAreaTest, SimulatedDevicesReplaceTheSafeAreaInDevelopmentBuilds) {
    if (!SafeArea::simulationAvailable()) GTEST_SKIP() << "a release build has no simulation";
    SafeArea::Sim = SafeArea::SimDevice::iPhoneX;
    auto& area = makePanel();
    // The device entry holds fractions of the screen, so the area comes back in pixels: y is about
    // 80 and the height about 1736 of 1920.
    const Rect portrait = area.GetSafeArea();
    EXPECT_NEAR(portrait.y, 0.04187192f * 1920, 1e-2f);
    EXPECT_NEAR(portrait.height, 0.9039409f * 1920, 1e-2f);
    expectAnchors({0, 0.04187192f}, {1, 0.04187192f + 0.9039409f});

    SafeArea::Sim = SafeArea::SimDevice::Pixel3XL_LSR;
    Screen::setSize(1920, 1080);  // wider than tall: the landscape entry
    step();
    expectAnchors({0.05777027f, 0}, {0.05777027f + 0.9422297f, 1});
}

TEST_F(SafeAreaTest, WithoutARectTransformTheObjectIsDestroyed) {
    // The Ref turns false once its object is destroyed, which a plain pointer could not show.
    engine::Ref<engine::SceneObject> object(&makeObject("Plain"));
    object->addComponent<SafeArea>();
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "Cannot apply safe area - no RectTransform found on Plain"));
    step();
    EXPECT_FALSE(object);
}

}  // namespace
