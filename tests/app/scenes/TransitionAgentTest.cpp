// The transition agent: covering and uncovering, the loading bar's simulated and real progress.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/TransitionAgent.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Time.h"
#include "tests/app/scenes/SceneTestSupport.h"

namespace {

using Vexlo::DefaultTransition;
using Vexlo::TransitionAgent;

/// A default transition whose loading-bar choice is set, and which notes what the agent had
/// done when the fade-out began.
class RecordingTransition : public DefaultTransition {
public:
    bool bar = true;
    std::function<void()> onFadeOut;
    bool showLoadingBar() const override { return bar; }
    void onTransitionOut(engine::Image& image, std::function<void()> done) override {
        // The hook runs before the base class touches the image, so it sees the state the agent
        // left behind when it handed over.
        if (onFadeOut) onFadeOut();
        DefaultTransition::onTransitionOut(image, std::move(done));
    }
};

// Keeps the progress values in the order they arrive. The event comes by reference, so a value
// changed by an earlier handler is the one stored here.
class LaterListener : public engine::Component {
public:
    std::vector<float> values;
    void onProgress(engine::Object*, Vexlo::Event<float>& e) { values.push_back(e.data()); }
};

class TransitionAgentTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Holds back the start of the new components until SetUp returns. The agent hides its
        // images when it is created, so the fields set below must be in place by then.
        engine::DeferredLifecycle defer(world());
        auto& object = makeObject("TransitionAgent");
        agent = &object.addComponent<TransitionAgent>();
        cover = &makeObject("Cover", &object.transform()).addComponent<engine::Image>();
        bar = &makeObject("Bar", &object.transform()).addComponent<engine::Image>();
        background = &makeObject("BarBG", &object.transform()).addComponent<engine::Image>();
        text = &makeObject("Text", &object.transform()).addComponent<engine::Text>();
        // The fields are set by name through reflection, so these strings must follow a rename in
        // the agent.
        engine::setField(*agent, "_transitionImage", engine::Value(engine::Ref<engine::Object>(cover)));
        engine::setField(*agent, "_loadingBar", engine::Value(engine::Ref<engine::Object>(bar)));
        engine::setField(*agent, "_loadingBarBG", engine::Value(engine::Ref<engine::Object>(background)));
        engine::setField(*agent, "_progressText", engine::Value(engine::Ref<engine::Object>(text)));
    }
    void sendProgress(float value) {
        Vexlo::Event<float> e("SceneLoadingProgress", value);
        // The event is sent from the agent's own object, and it is a local that handlers may
        // change while the dispatch runs.
        Vexlo::Dispatcher::instance()->dispatch<float>(&agent->sceneObject(), e, false);
    }

    TransitionAgent* agent = nullptr;
    engine::Image* cover = nullptr;
    engine::Image* bar = nullptr;
    engine::Image* background = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(TransitionAgentTest, CreationHidesTheCoverAndTheBar) {
    EXPECT_FALSE(cover->enabled());
    EXPECT_FALSE(bar->enabled());
    EXPECT_FALSE(background->enabled());
}

// No frame passes before the first checks, so the callback, the opaque cover and the empty bar
// must all be in place when transitionIn returns. The 30 frames afterwards show that the callback
// does not run a second time.
TEST_F(TransitionAgentTest, TheDefaultTransitionCoversAndShowsTheBarWithinTheCall) {
    int completions = 0;
    agent->transitionIn(DefaultTransition::defaultTransition(), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(cover->enabled());
    EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
    EXPECT_TRUE(bar->enabled());
    EXPECT_TRUE(background->enabled());
    EXPECT_TRUE(text->enabled());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    step(30);
    EXPECT_EQ(completions, 1);
}

// The 0.25 s fade must still run after 10 frames and be over after 20. This holds while a default
// step lasts more than 0.0125 s and less than 0.025 s, so a change to that step length needs new
// counts here.
TEST_F(TransitionAgentTest, AFadingTransitionCompletesOnceWhenTheFadeEnds) {
    auto transition = std::make_shared<DefaultTransition>();
    transition->setTransitionInDuration(0.25f);
    int completions = 0;
    agent->transitionIn(transition, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(bar->enabled());
    step(10);
    EXPECT_EQ(completions, 0);
    step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
    step(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(TransitionAgentTest, RealProgressFromOneHalfFillsTheBarAndLaterHandlersSeeOne) {
    auto& listenerObject = makeObject("Later");
    auto& later = listenerObject.addComponent<LaterListener>();
    Vexlo::Dispatcher::instance()->add<float>("SceneLoadingProgress", &listenerObject,
                                              Vexlo::EventHandler<float>(&later, &LaterListener::onProgress));
    agent->transitionIn(DefaultTransition::defaultTransition(), nullptr);
    sendProgress(0.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(later.values, std::vector<float>{1.0f});
    EXPECT_TRUE(log().contains("[TransitionAgent::onSceneLoadingProgress] e.data: 0.5"));
}

TEST_F(TransitionAgentTest, ALowerValueNeverMovesTheBarBack) {
    agent->transitionIn(DefaultTransition::defaultTransition(), nullptr);
    // 0.4 lies below one half, so the bar shows it unchanged, and the 0.2 that follows is dropped
    // because it is lower.
    sendProgress(0.4f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    sendProgress(0.2f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    float previous = bar->fillAmount();
    // No more real progress is sent, so the simulated progress alone moves the bar. It may stand
    // still in a frame but not fall, and it must reach 1 within the 120 frames.
    for (int i = 0; i < 120; ++i) {
        step();
        EXPECT_GE(bar->fillAmount(), previous);
        previous = bar->fillAmount();
    }
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // the simulated progress reaches the end and stops there
}

TEST_F(TransitionAgentTest, TheSimulatedBarStepsQuicklyThenSlowsAboveFourFifths) {
    agent->transitionIn(DefaultTransition::defaultTransition(), nullptr);
    std::vector<float> stepTimes;
    float ratio = agent->fakeLoading().currentRatio();
    for (int i = 0; i < 400; ++i) {
        // Frames of 4 ms are much shorter than the 16 ms pause checked below, so single steps can
        // be told apart and timed. The 400 frames cover 1.6 s.
        step(1, 0.004f);
        const float now = agent->fakeLoading().currentRatio();
        if (now == ratio) continue;
        const float stepSize = now - ratio;
        // The ratio before the step decides its size: from 0.5 or below it grows by 0.1 to 0.15,
        // and from above 0.5 by 0.01 to 0.03. The 1e-6 allows for float rounding.
        if (ratio <= 0.5f) EXPECT_TRUE(stepSize >= 0.1f - 1e-6f && stepSize <= 0.15f + 1e-6f) << stepSize;
        else EXPECT_TRUE(stepSize >= 0.01f - 1e-6f && stepSize <= 0.03f + 1e-6f) << stepSize;
        // The ratio still holds the value before this step, so a time is kept just for steps that
        // start above 0.8.
        if (ratio > 0.8f) stepTimes.push_back(engine::Time::time());
        ratio = now;
    }
    // With fewer than three times the loop below would compare nothing and pass unnoticed.
    ASSERT_GE(stepTimes.size(), 3u);
    // Starts at 2, so the gap between the first two recorded steps is left out. The later gaps
    // must last 16 ms, less a small allowance for rounding in the running time.
    for (size_t i = 2; i < stepTimes.size(); ++i) EXPECT_GE(stepTimes[i] - stepTimes[i - 1], 0.016f - 1e-4f);
}

TEST_F(TransitionAgentTest, WithoutTheBarProgressIsIgnoredWithoutALogLine) {
    auto transition = std::make_shared<RecordingTransition>();
    transition->bar = false;
    agent->transitionIn(transition, nullptr);
    EXPECT_TRUE(cover->enabled());
    EXPECT_FALSE(bar->enabled());
    EXPECT_FALSE(text->enabled());
    // 0.7 would fill a bar in use to 1, which is also the image's default, so the missing log line
    // is the stronger sign that the event was ignored.
    sendProgress(0.7f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // untouched (the image's own default)
    EXPECT_FALSE(log().containsFragment("[TransitionAgent::onSceneLoadingProgress]"));
    step(10);
    EXPECT_FALSE(bar->enabled());
}

TEST_F(TransitionAgentTest, UncoveringHidesTheBarBeforeTheCoverFades) {
    auto transition = std::make_shared<RecordingTransition>();
    transition->setTransitionOutDuration(0.2f);
    agent->transitionIn(transition, nullptr);
    // Starts as true so that the test also fails if the hook is never called.
    bool barShownAtFade = true;
    transition->onFadeOut = [&] { barShownAtFade = bar->enabled() || agent->isShowingLoadingBar(); };
    int uncovered = 0;
    agent->transitionOut(transition, [&] { ++uncovered; });
    EXPECT_FALSE(barShownAtFade);
    EXPECT_TRUE(cover->enabled());
    step(20);
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(cover->enabled());
    EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
}

TEST_F(TransitionAgentTest, TheBaseTransitionRaisesForEachMissingOverride) {
    Vexlo::SceneTransition base(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(base.transitionOutDuration(), 2.0f);
    EXPECT_FLOAT_EQ(base.waitForSecAfterTransitionOut(), 4.0f);
    // Returns the text of a raised logic_error, or a fixed text if the call returns normally. An
    // exception of another type passes through and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("nothing raised");
    };
    EXPECT_EQ(message([&] { base.onTransitionIn(*cover, nullptr); }),
              "[SceneTransition::onTransitionIn] This method must be overrided by the subclass.");
    EXPECT_EQ(message([&] { base.onTransitionOut(*cover, nullptr); }),
              "[SceneTransition::onTransitionOut] This method must be overrided by the subclass.");
    EXPECT_EQ(message([&] { (void)base.showLoadingBar(); }),
              "[SceneTransition::showLoadingBar] This method must be overrided by the subclass.");
    // Two calls give two different objects, so a duration set on one default transition does not
    // reach another.
    EXPECT_NE(DefaultTransition::defaultTransition(), DefaultTransition::defaultTransition());
}

}  // namespace
