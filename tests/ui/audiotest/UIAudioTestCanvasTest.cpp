// The rising-pitch test menu: its button runs the counter ticks up in pitch over the animation.

#include <gtest/gtest.h>

#include "ui/audiotest/UIAudioTestCanvas.h"
#include "engine/ui/Canvas.h"
#include "tests/audio/AudioTestFixture.h"
#include "ui/menu/UIManager.h"

namespace {

class UIAudioTestCanvasTest : public audio_testing::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        counter = &makeSound({.clips = {makeClip("Tick", 0.01f)}});
        makePlayer({{Vexlo::AudioFX::Counter, counter}});
        makeObject("UI").setTag("UIParentTag");
        makeObject("Managers").addComponent<Vexlo::UIManager>();
        button = &makeObject("Button").addComponent<engine::Button>();
        engine::DeferredLifecycle defer(world());
        auto& object = engine::SceneObject::create<engine::RectTransform>("AudioTest");
        object.addComponent<engine::Canvas>();
        engine::SceneObject::create<engine::RectTransform>("Panel", &object.transform());
        menu = &object.addComponent<Vexlo::UIAudioTestCanvas>();
        menu->configure({.button = button});
    }
    std::vector<float> tickPitches() {
        std::vector<float> pitches;
        for (const auto& e : output().events())
            if (e.kind == engine::AudioEvent::Kind::Start && e.clip && e.clip->name() == "Tick")
                pitches.push_back(e.pitch);
        return pitches;
    }

    Vexlo::BasicAudioSO* counter = nullptr;
    engine::Button* button = nullptr;
    Vexlo::UIAudioTestCanvas* menu = nullptr;
};

TEST_F(UIAudioTestCanvasTest, TheButtonRunsTicksUpInPitchAtMostOncePerInterval) {
    step();  // the menu's first frame makes its pitcher
    ASSERT_NE(menu->pitcher(), nullptr);
    button->onClick.invoke();
    step(200);  // 3.3 s: the whole animation
    const std::vector<float> pitches = tickPitches();
    ASSERT_GT(pitches.size(), 20u);
    EXPECT_LE(pitches.size(), 61u);  // 3 s at one tick per 0.05 s at most
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GE(pitches[i], pitches[i - 1] - 1e-5f) << i;
    // From 0.5 / 1.5 to 1.0 / 1.5 of the way from pitch 0.5 to 1.5.
    EXPECT_NEAR(pitches.front(), 0.5f + 1.0f / 3.0f, 0.05f);
    EXPECT_NEAR(pitches.back(), 0.5f + 2.0f / 3.0f, 0.02f);

    // Finished, the pitcher was reset: a new run ticks at once.
    output().clearEvents();
    button->onClick.invoke();
    step();
    EXPECT_EQ(tickPitches().size(), 1u);
}

TEST_F(UIAudioTestCanvasTest, ASecondPressRestartsTheRun) {
    step();
    button->onClick.invoke();
    step(90);  // halfway
    const float halfway = tickPitches().back();
    output().clearEvents();
    button->onClick.invoke();
    step(2);
    ASSERT_FALSE(tickPitches().empty());
    EXPECT_LT(tickPitches().front(), halfway);
}

}  // namespace
