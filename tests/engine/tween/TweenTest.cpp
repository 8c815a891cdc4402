/*
 * Checks tweens from start to end: how values follow time and curve, which callbacks fire and
 * when, and how a tween ends if it is killed or its target goes. A call on Tweens hands a new
 * tween to the current TweenManager and returns a handle on which ease, delay and callbacks are
 * chained; nothing moves until step runs the manager's update. That update advances tweens in the
 * order added, and those started during it wait for the next one. Ended tweens are swept out
 * afterwards. Many callbacks append to calls through record, so a test can compare their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/tween/TweenComponent.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

class TweenTest : public testing_support::EngineFixture {
protected:
    std::vector<std::string> calls;
    // The closure holds this and its own copy of the text, so it may run long after this call but
    // not after the fixture is gone.
    auto record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(TweenTest, ValueFollowsTheCurveAndCallsCompleteThenKillOnce) {
    float value = -1.0f;
    Tweens::value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
        .setEase(Ease::Linear)
        .setOnComplete(record("complete"))
        .setOnKill(record("kill"));
    EXPECT_EQ(value, -1.0f);  // nothing happens before the tween manager's update
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_TRUE(calls.empty());
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    step(3, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_EQ(engine::TweenManager::current().activeCount(), 0u);
}

TEST_F(TweenTest, TheDefaultCurveIsEaseOutQuadratic) {
    float value = 0.0f;
    Tweens::value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    // Half way through, 1 - (1 - 0.5)^2 gives 0.75, where a linear curve would give 0.5.
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, DelayWaitsThenCarriesTheRestOfTheFrameIntoTheTween) {
    auto& object = makeObject("Mover");
    Tweens::moveLocalX(object.transform(), 4.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 0.0f);
    // The first of these frames uses up the delay; the second is a quarter of the tween, and a
    // quarter of 4 is 1.
    step(2, 0.25f);  // 0.25 s into the tween
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 1.0f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 2.0f);
}

TEST_F(TweenTest, FromValueReplacesTheCurrentValueWhenTheTweenStarts) {
    auto& object = makeObject("Popup");
    Tweens::scale(object.transform(), 1.0f, 1.0f).setEase(Ease::Linear).setFrom(Vector3(0.2f)).setDelay(0.2f);
    step(1, 0.1f);
    EXPECT_EQ(object.transform().localScale(), Vector3(1.0f));  // still waiting out its delay
    // The delay is now spent with no time left over, so the tween starts at progress 0 and shows
    // the bare from value.
    step(1, 0.1f);
    EXPECT_NEAR(object.transform().localScale().x, 0.2f, 1e-6f);
    step(2, 0.25f);
    EXPECT_NEAR(object.transform().localScale().x, 0.6f, 1e-6f);

    Tweens::scale(object.transform(), 1.0f, 1.0f).setFrom(0.5f);  // wrong type: logged, ignored
    EXPECT_TRUE(
        log().contains(engine::LogLevel::Error, "[Tween] The from value's type is not the tween's value type."));
}

TEST_F(TweenTest, SpeedBasedJumpTakesGroundDistanceOverSpeed) {
    auto& object = makeObject("Jumper");
    bool done = false;
    // The speed replaces the duration of 99: 10 units at 5 per second take 2 s. The height of the
    // arc does not count toward the distance.
    Tweens::jump(object.transform(), Vector3(10.0f, 0.0f, 0.0f), 2.0f, 1, 99.0f)
        .setSpeed(5.0f)
        .setEase(Ease::Linear)
        .setOnComplete([&] { done = true; });
    step(1, 0.25f);
    step(3, 0.25f);  // 1 s: half way, at the top of the arc
    EXPECT_NEAR(object.transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(object.transform().position().y, 2.0f, 1e-4f);
    step(3, 0.25f);
    EXPECT_FALSE(done);
    step(1, 0.25f);  // 2 s
    EXPECT_TRUE(done);
    EXPECT_NEAR(object.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(object.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, JumpsRiseOncePerCount) {
    auto& object = makeObject("Jumper");
    Tweens::jump(object.transform(), Vector3(0.0f, 0.0f, 4.0f), 1.0f, 2, 1.0f).setEase(Ease::Linear);
    // Each of the two jumps lasts 0.5 s, so a frame is a quarter of one. The height follows 4u(1 -
    // u): 0.75 at a quarter, 1 in the middle, 0 at the landing between the jumps.
    const float expectedHeights[] = {0.75f, 1.0f, 0.75f, 0.0f, 0.75f, 1.0f, 0.75f};
    for (float expected : expectedHeights) {
        step(1, 0.125f);
        EXPECT_NEAR(object.transform().position().y, expected, 1e-4f);
    }
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    auto& a = makeObject("A");
    auto& b = makeObject("B");
    auto first =
        Tweens::moveLocalX(a.transform(), 10.0f, 1.0f).setOnComplete(record("a complete")).setOnKill(record("a kill"));
    Tweens::scale(a.transform(), 3.0f, 1.0f).setOnComplete(record("a scale complete"));
    Tweens::moveLocalX(b.transform(), 10.0f, 1.0f).setOnComplete(record("b complete"));
    step(1, 0.1f);
    const float aAt = a.transform().localPosition().x;

    // The handle reaches one tween: its onKill runs before kill returns, onComplete is not called
    // and the value stays where it was. The scale tween on the same object goes on.
    first.kill();
    EXPECT_EQ(calls, (std::vector<std::string>{"a kill"}));
    EXPECT_FALSE(first.isActive());
    step(1, 0.1f);
    EXPECT_EQ(a.transform().localPosition().x, aAt);

    // By scene object: every tween of its components; with complete they jump to the end.
    calls.clear();
    EXPECT_EQ(engine::TweenManager::current().killTweensOf(&a, true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a scale complete"}));
    EXPECT_EQ(a.transform().localScale(), Vector3(3.0f));
    EXPECT_TRUE(engine::TweenManager::current().isTweening(&b.transform()));
    EXPECT_FALSE(engine::TweenManager::current().isTweening(&a));

    calls.clear();
    // killAll returns how many tweens it ended: B's is the last one left, so the second call below
    // finds none.
    EXPECT_EQ(engine::TweenManager::current().killAll(true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b complete"}));
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 10.0f);
    EXPECT_EQ(engine::TweenManager::current().killAll(), 0);
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsSilently) {
    auto& object = makeObject("Doomed");
    auto tween = Tweens::moveLocalY(object.transform(), 5.0f, 1.0f)
                     .setOnUpdate(record("update"))
                     .setOnComplete(record("complete"))
                     .setOnKill(record("kill"));
    step(1, 0.1f);
    calls.clear();
    engine::Object::destroy(&object);
    step(1, 0.1f);  // destroyed at the end of this frame
    // The tween may still update in the frame that ends with the destruction, so the record starts
    // over here. From now on not even onKill may be called.
    calls.clear();
    step(20, 0.1f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(tween.isActive());
    tween.kill(true);  // a stale handle does nothing
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

TEST_F(TweenTest, EndedTweensLeaveTheManagerByItsNextUpdate) {
    // Each tween holds a token in a callback; the token goes once the manager has let the tween go.
    struct Case {
        const char* how;
        std::function<void(engine::TweenHandle&, engine::SceneObject&)> end;
    };
    const Case cases[] = {
        {"completes", [](engine::TweenHandle&, engine::SceneObject&) {}},
        {"killed by its handle", [](engine::TweenHandle& h, engine::SceneObject&) { h.kill(); }},
        {"killed from another tween's update",
         [](engine::TweenHandle&, engine::SceneObject& o) {
             Tweens::delayedCall(0.0f, [&o] { engine::TweenManager::current().killTweensOf(&o); });
         }},
        {"target destroyed", [](engine::TweenHandle&, engine::SceneObject& o) { engine::Object::destroy(&o); }},
    };
    for (const Case& c : cases) {
        auto& object = makeObject("Mover");
        // The callback takes a copy of the token and the local one is dropped, so the weak pointer
        // expires when the manager destroys the callback. The handle is still held and must not
        // keep it alive.
        auto token = std::make_shared<int>(0);
        std::weak_ptr<int> watch = token;
        auto handle = Tweens::moveLocalX(object.transform(), 1.0f, 0.2f).setOnKill([token] {});
        token.reset();
        step(1, 0.1f);
        c.end(handle, object);
        // The tween lasts 0.2 s, so left alone it completes in the first of these frames; the
        // others leave time for the sweep.
        step(3, 0.1f);
        EXPECT_TRUE(watch.expired()) << c.how;
        EXPECT_EQ(engine::TweenManager::current().activeCount(), 0u) << c.how;
    }
}

TEST_F(TweenTest, ATweenKilledByItsOwnCallbacksCallsNothingMore) {
    // Killed from onUpdate on a middle frame or on the frame it ends, or from its own setter: in
    // every case onKill once and never onComplete; no update after the kill.
    struct Case {
        const char* when;
        int killAtUpdate;  // 1-based; the tween ends at its 4th update
        bool fromSetter;
    };
    for (const Case& c : {Case{"middle frame", 2, false}, Case{"last frame", 4, false}, Case{"setter", 2, true}}) {
        SCOPED_TRACE(c.when);
        calls.clear();
        // The callbacks need the handle, which is returned only after the whole chain below has
        // been built; a shared one can be captured first and filled in afterwards.
        auto handle = std::make_shared<engine::TweenHandle>();
        int updates = 0;
        const auto killIfDue = [&, handle] {
            if (++updates == c.killAtUpdate) handle->kill();
        };
        *handle = Tweens::value(0.0f, 1.0f, 1.0f,
                                [&, killIfDue](float) {
                                    if (c.fromSetter) killIfDue();
                                })
                      .setOnUpdate([&, killIfDue] {
                          calls.push_back("update");
                          if (!c.fromSetter) killIfDue();
                      })
                      .setOnComplete(record("complete"))
                      .setOnKill(record("kill"));
        step(6, 0.25f);
        // Within an update the setter runs before onUpdate. Killed in its second setter call, the
        // tween has reported one update; killed from its second onUpdate, which records before it
        // kills, two.
        std::vector<std::string> expected(c.fromSetter ? c.killAtUpdate - 1 : c.killAtUpdate, "update");
        expected.push_back("kill");
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(handle->isActive());
    }
}

TEST_F(TweenTest, TweensStartedFromCallbacksWaitForTheNextUpdate) {
    // Enough new tweens to move the manager's storage while the pass that made them still runs.
    float first = 0.0f;
    // The new tweens write through references into this vector, so it gets its full size now and
    // must not grow.
    std::vector<float> started(64, -1.0f);
    Tweens::value(0.0f, 1.0f, 0.5f, [&](float v) { first = v; })
        .setEase(Ease::Linear)
        .setOnUpdate([&] {
            // The first update turns the -1 into 0, so the batch is made once.
            if (started[0] >= 0.0f) return;
            for (float& value : started) {
                value = 0.0f;
                Tweens::value(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; }).setEase(Ease::Linear);
            }
        });
    float later = 0.0f;
    Tweens::value(0.0f, 1.0f, 0.5f, [&](float v) { later = v; }).setEase(Ease::Linear);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(later, 0.5f);  // the tween after the growing one still advanced, once
    // Advancing them in the pass that made them would have shown 0.5 here.
    for (float value : started) EXPECT_EQ(value, 0.0f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(first, 1.0f);
    for (float value : started) EXPECT_FLOAT_EQ(value, 0.5f);
    step(1, 0.25f);
    for (float value : started) EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(engine::TweenManager::current().activeCount(), 0u);
}

TEST_F(TweenTest, TweensEndingInOneFrameCompleteInTheOrderAdded) {
    // Some killed and swept away in between, some added after: the order stays that of adding.
    std::vector<engine::TweenHandle> handles;
    for (const char* name : {"a", "b", "c", "d"})
        handles.push_back(Tweens::delayedCall(0.3f, record(std::string(name) + " complete")));
    handles[1].kill();
    // Filling b's gap with the last tween would put d ahead of c, so the sweep has to close up in
    // order.
    step(1, 0.1f);  // the sweep after this update drops b
    Tweens::delayedCall(0.2f, record("e complete"));
    handles[0].kill();
    Tweens::delayedCall(0.2f, record("f complete"));
    step(2, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c complete", "d complete", "e complete", "f complete"}));
}

TEST_F(TweenTest, ATargetDestroyedDuringTheFrameOrAlreadyGoneStopsItsTween) {
    // Destroyed by an earlier tween's callback in the same pass: the later tween does not touch it.
    auto& victim = makeObject("Victim");
    auto& bystander = makeObject("Bystander");
    // Added first, so it runs first in the pass; destroyImmediate takes effect before the victim's
    // tween has its turn.
    Tweens::delayedCall(0.0f, [&victim] { engine::Object::destroyImmediate(&victim); });
    auto doomed = Tweens::moveLocalX(victim.transform(), 5.0f, 1.0f).setOnUpdate(record("victim update"));
    Tweens::moveLocalX(bystander.transform(), 5.0f, 1.0f).setEase(Ease::Linear);
    step(1, 0.25f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(doomed.isActive());
    EXPECT_FLOAT_EQ(bystander.transform().localPosition().x, 1.25f);

    // A target that was destroyed (not yet freed) before it was set: the tween ends at its next
    // update, though nothing is destroyed in between.
    engine::SceneObject* gone = &makeObject("Gone");
    engine::Object::destroyImmediate(gone);
    float value = -1.0f;
    auto stale = Tweens::value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).setTarget(gone);
    // With the target already dead the setter is not called even once, so the value keeps its -1.
    step(1, 0.25f);
    EXPECT_EQ(value, -1.0f);
    EXPECT_FALSE(stale.isActive());
}

TEST_F(TweenTest, ZeroDelayCallsRunAtTheNextUpdateOnly) {
    Tweens::delayedCall(0.0f, [&] {
        calls.push_back("first");
        // Due at once, yet it waits for the next update, so a call that schedules another cannot
        // trap the pass in an endless loop.
        Tweens::delayedCall(0.0f, record("scheduled by first"));
    });
    EXPECT_TRUE(calls.empty());
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "scheduled by first"}));
    step(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    engine::Time::setTimeScale(0.0f);
    Tweens::delayedCall(0.1f, record("scaled"));
    Tweens::delayedCall(0.1f, record("unscaled")).setIgnoreTimeScale();
    step(10, 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"unscaled"}));
}

TEST_F(TweenTest, FadesReachCanvasGroupsAndGraphics) {
    auto& object = engine::SceneObject::create<engine::RectTransform>("Panel");
    auto& group = object.addComponent<engine::CanvasGroup>();
    auto& image = object.addComponent<engine::Image>();
    Tweens::fade(group, 0.0f, 0.5f).setEase(Ease::Linear);
    Tweens::color(image, engine::Color(1, 0, 0, 0.5f), 0.5f).setEase(Ease::Linear);
    // This is half of each tween: the group's alpha goes from 1 to 0, as does green, and both show
    // 0.5; the image's alpha goes from 1 to 0.5 and shows 0.75.
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(image.color.g, 0.5f);
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    auto& object = makeObject("Turner");
    Tweens::rotate(object.transform(), Vector3(0.0f, 90.0f, 0.0f), 1.0f).setEase(Ease::Linear);
    step(2, 0.25f);
    EXPECT_NEAR(object.transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(TweenTest, AuthoredTweenPlaysOnStartAndRestartsFromItsStartValue) {
    auto& object = makeObject("Intro");
    auto& authored = object.addComponent<engine::TweenComponent>();
    authored.property = engine::TweenProperty::LocalScale;
    authored.useFrom = true;
    authored.from = engine::Vector4(0.0f);
    authored.to = engine::Vector4(2.0f, 2.0f, 2.0f, 0.0f);
    authored.duration = 1.0f;
    authored.ease = Ease::Linear;
    authored.playOnStart = true;
    step(2, 0.25f);  // start plays; the tween first advances in that frame's update of the tweens
    EXPECT_NEAR(object.transform().localScale().x, 1.0f, 1e-5f);
    authored.play();  // already playing: nothing changes
    step(1, 0.25f);
    EXPECT_NEAR(object.transform().localScale().x, 1.5f, 1e-5f);
    // restart puts the from value back at once, without waiting for an update.
    authored.restart();
    EXPECT_EQ(object.transform().localScale(), Vector3(0.0f));
    step(1, 0.25f);
    EXPECT_NEAR(object.transform().localScale().x, 0.5f, 1e-5f);

    auto& faded = makeObject("NoGroup").addComponent<engine::TweenComponent>();
    faded.property = engine::TweenProperty::CanvasGroupAlpha;
    // Without a CanvasGroup on the object there is nothing to fade, so play logs an error and
    // starts no tween.
    faded.play();
    EXPECT_FALSE(faded.isPlaying());
    EXPECT_TRUE(log().contains(engine::LogLevel::Error,
                               "[TweenComponent::play] NoGroup has no component for the animated property."));
}

}  // namespace

namespace {

TEST(TweenEngineLifetimeTest, TweensGoAwayWithTheirEngine) {
    engine::Log::setConsoleEnabled(false);
    int calls = 0;
    {
        engine::Engine first;
        engine::Tweens::delayedCall(0.5f, [&] { ++calls; });
        first.step(0.1f);
    }
    engine::Engine second;
    // current() now answers for the second engine, whose manager starts empty.
    EXPECT_EQ(engine::TweenManager::current().activeCount(), 0u);
    for (int i = 0; i < 10; ++i) second.step(0.1f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
