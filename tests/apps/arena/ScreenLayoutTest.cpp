// The start scene drawn off screen: labels sit in the middle of their boxes, and the tip popup
// opens fully over a result panel and holds its text in every language.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/arena/StartScene.h"
#include "core/Dispatcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLocale.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shared/Events.h"
#include "localization/Localization.h"
#include "persistence/BaseDataSO.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenWindow.h"
#include "ui/popup/PopupManager.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// A rectangle in screen pixels (y up).
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] float width() const { return x1 - x0; }
    [[nodiscard]] float height() const { return y1 - y0; }
};

ScreenBox screenBox(const RectTransform& rect) {
    const Rect r = rect.rect();
    const Vector3 a = rect.transformPoint(Vector3(r.x, r.y, 0.0f)), b = rect.transformPoint(Vector3(r.xMax(), r.yMax(), 0.0f));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// White pixels (the labels are white; no panel or button is) inside `box`.
struct Ink {
    int count = 0;
    float sumX = 0, sumY = 0;
    ScreenBox bounds{1e9f, 1e9f, -1e9f, -1e9f};
    [[nodiscard]] float centreX() const { return sumX / static_cast<float>(count); }
    [[nodiscard]] float centreY() const { return sumY / static_cast<float>(count); }
};

Ink inkIn(const Texture2D& frame, const ScreenBox& box) {
    Ink ink;
    for (int y = std::max(0, static_cast<int>(box.y0)); y < std::min(kHeight, static_cast<int>(box.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(box.x0)); x < std::min(kWidth, static_cast<int>(box.x1)); ++x) {
            const Color c = frame.getPixel(x, y);
            if (c.r < 0.85f || c.g < 0.85f || c.b < 0.85f) continue;
            ++ink.count;
            ink.sumX += static_cast<float>(x);
            ink.sumY += static_cast<float>(y);
            ink.bounds = {std::min(ink.bounds.x0, float(x)), std::min(ink.bounds.y0, float(y)),
                          std::max(ink.bounds.x1, float(x + 1)), std::max(ink.bounds.y1, float(y + 1))};
        }
    return ink;
}

class ScreenLayoutTest : public testing_support::EngineFixture {
protected:
    static void SetUpTestSuite() { s_window.open(kWidth, kHeight); }
    static void TearDownTestSuite() { s_window.window.reset(); }

    void SetUp() override {
        EngineFixture::SetUp();
        if (!s_window.window) GTEST_SKIP() << "no OpenGL 3.3 context in this environment: " << s_window.error;
        Screen::setSize(kWidth, kHeight);
    }
    void TearDown() override {
        (void)SystemLocale::setOverride("");
        Vexlo::Localization::reset();
        AssetDatabase::unloadAll();
        EngineFixture::TearDown();
    }

    void start(const std::string& language = "en") {
        ASSERT_TRUE(SystemLocale::setOverride(language));
        arena::loadStartScene(world());
        step(5);
    }
    static SceneObject* findBelow(SceneObject& object, const std::string& name) {
        if (object.name() == name) return &object;
        for (size_t i = 0; i < object.childCount(); ++i)
            if (SceneObject* found = findBelow(*object.childAt(i), name)) return found;
        return nullptr;
    }
    /// The first object of that name, shown or hidden.
    SceneObject& find(const std::string& name) {
        for (Scene* scene : world().loadedScenes())
            for (SceneObject* root : scene->rootObjects())
                if (SceneObject* found = findBelow(*root, name)) return *found;
        // The persistent objects (the scene manager with its transition, the developer panel).
        if (SceneObject* found = world().findObject(name)) return *found;
        throw std::runtime_error("no object " + name);
    }
    /// The label under `path` (an object name, then a path below it).
    Text& label(const std::string& object, const std::string& below = "Text") {
        Transform* t = below.empty() ? &find(object).transform() : find(object).transform().find(below);
        if (!t) throw std::runtime_error("no label under " + object);
        Text* text = t->sceneObject().getComponent<Text>();
        if (!text) throw std::runtime_error("no text on " + object + "/" + below);
        return *text;
    }
    std::shared_ptr<Texture2D> render() {
        step();
        Renderer::current().render(kWidth, kHeight);
        return Renderer::current().readFrame();
    }
    void levelEnds(const char* event, int level) {
        AssetDatabase::load<DataSO>("data/DataSO.asset.json").level = level;
        Vexlo::Event<Object*> e(event, nullptr);
        Vexlo::Dispatcher::instance()->dispatch<Object*>(&Vexlo::Dispatcher::instance()->sceneObject(), e, false);
    }
    /// Expects the label's ink in the middle of its box, both ways.
    void expectCentred(const Texture2D& frame, const Text& text) {
        SCOPED_TRACE(text.sceneObject().name() + " \"" + text.text + "\"");
        const ScreenBox box = screenBox(*text.rectTransform());
        const Ink ink = inkIn(frame, box);
        ASSERT_GT(ink.count, 20) << "nothing drawn";
        const float middleX = (box.x0 + box.x1) * 0.5f, middleY = (box.y0 + box.y1) * 0.5f;
        // The ink of a line is balanced left to right; up and down the letters' shapes and the
        // line's room for descenders move it a little.
        EXPECT_NEAR(ink.centreX(), middleX, 0.06f * box.width());
        EXPECT_NEAR(ink.centreY(), middleY, 0.15f * box.height());
    }

    static inline testing_support::OffscreenWindow s_window;
};

TEST_F(ScreenLayoutTest, LabelsSitInTheMiddleOfTheirBoxes) {
    start();
    auto frame = render();
    expectCentred(*frame, label("Hint", ""));
    // The result panels and their buttons; the touch-to-play tutorial is gone by then.
    find("Tutorial").setActive(false);
    for (const char* shown : {"LevelFailed", "RetryButton"}) find(shown).setActive(true);
    frame = render();
    for (Text* text : {&label("LevelFailed"), &label("RetryButton")}) expectCentred(*frame, *text);

    find("LevelFailed").setActive(false);
    find("RetryButton").setActive(false);
    for (const char* shown : {"LevelCompleted", "NextButton"}) find(shown).setActive(true);
    frame = render();
    for (Text* text : {&label("LevelCompleted"), &label("NextButton")}) expectCentred(*frame, *text);
    find("LevelCompleted").setActive(false);
    find("NextButton").setActive(false);

    // The loading label shows with the loading bar during a transition.
    Text& loading = label("ProgressText", "");
    loading.setEnabled(true);
    frame = render();
    expectCentred(*frame, loading);
    loading.setEnabled(false);

    find("ControlPanel").transform().find("Panel")->sceneObject().setActive(true);
    frame = render();
    for (const char* button : {"LevelUp", "ResetSave", "Reload"}) expectCentred(*frame, label(button));
}

class TipPopupTest : public ScreenLayoutTest, public testing::WithParamInterface<const char*> {};

TEST_P(TipPopupTest, OpensFullyOverTheLossPanelAndHoldsItsText) {
    start(GetParam());
    levelEnds(Events::LEVEL_FAILED, 3);
    step(60);  // a second on the loss screen
    const SceneObject& popup = find("HintPopup");
    ASSERT_TRUE(popup.activeInHierarchy());
    EXPECT_NEAR(popup.transform().find("Container")->localScale().x, 1.0f, 1e-3f);

    auto frame = render();
    Text& tip = label("HintPopup", "Container/Tip");
    const ScreenBox box = screenBox(*tip.rectTransform());
    // All of the tip's ink lies inside its box: a band across the screen catches what runs past it.
    const Ink inside = inkIn(*frame, box), across = inkIn(*frame, ScreenBox{0, box.y0, float(kWidth), box.y1});
    EXPECT_GT(inside.count, 200);
    EXPECT_EQ(across.count, inside.count) << "the tip runs past its box";
    EXPECT_GE(tip.rectTransform()->rect().height, tip.preferredHeight());
    expectCentred(*frame, label("HintPopup", "Container/OkButton/Text"));
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TipPopupTest, testing::Values("en", "de-DE", "fr-FR", "es-ES"),
                         [](const testing::TestParamInfo<const char*>& language) {
                             std::string name = language.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
