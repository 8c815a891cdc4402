/*
 * Checks a list of event handlers that a component declares once and then registers and withdraws
 * as a whole. The component subscribes in onEnable and unsubscribes in onDisable, so the tests
 * mostly work by switching it on and off. The dispatcher's listener counts show what is
 * registered, and the journal shows what ran and in which order. The fixture creates the
 * dispatcher before any component, because subscribing without one registers nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/EventSubscriptions.h"
#include "core/VexloExtensions.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogLevel;
using Vexlo::Event;
using Vexlo::EventHandler;

/// A component that declares its handlers once, the way the framework's components do.
class Subscriber : public engine::Component {
public:
    // Still null while the component is being added and onEnable runs, so nothing may be sent
    // before makeSubscriber has set it.
    std::vector<std::string>* journal = nullptr;
    std::string label = "S";

    // Only declares the handlers; they reach the dispatcher when onEnable subscribes. They are
    // bound to this object, so the list must not be used with another one.
    Subscriber() {
        // Two handlers under one name: they run in declaration order within the entry.
        subscriptions.on("A", this, &Subscriber::onFirst)
            .on("A", this, &Subscriber::onSecond)
            .on("B", EventHandler<bool>(this, &Subscriber::onFlag));
    }

    // The component is passed because its scene object is the key under which the handlers are
    // registered.
    void onEnable() override { subscriptions.subscribe(*this); }
    void onDisable() override { subscriptions.unsubscribe(); }

    void onFirst(engine::Object*, Event<float>&) { journal->push_back(label + ":first"); }
    void onSecond(engine::Object*, Event<float>&) { journal->push_back(label + ":second"); }
    void onFlag(engine::Object*, Event<bool>& e) { journal->push_back(label + ":" + (e.data() ? "on" : "off")); }
    void onLate(engine::Object*, Event<float>&) { journal->push_back(label + ":late"); }

    // onDisable must have run before this member is destroyed; otherwise the list removes the
    // handlers itself and logs a warning.
    Vexlo::EventSubscriptions subscriptions;
};

class EventSubscriptionsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dispatcher = &makeObject("Dispatcher").addComponent<Vexlo::Dispatcher>();
    }

    // Passing an object puts a second subscriber on it, so that both share its dispatcher entries.
    Subscriber& makeSubscriber(const std::string& label, engine::SceneObject* on = nullptr) {
        engine::SceneObject& object = on ? *on : makeObject(label);
        auto& s = object.addComponent<Subscriber>();
        s.journal = &journal;
        s.label = label;
        return s;
    }

    /// Global sends of "A" (float) and "B" (bool, true) from a sender of its own.
    void sendBoth() {
        // Nothing listens on this object, so what arrives comes from the sends being global. "A"
        // goes first, which puts the "on" entries at the end of the journal.
        auto& sender = makeObject("Sender");
        Event<float> a("A", 1.0f);
        dispatcher->dispatch<float>(&sender, a, false);
        Event<bool> b("B", true);
        dispatcher->dispatch<bool>(&sender, b, false);
    }

    // Counts scene objects per name and not handlers: one subscriber gives 1 for "A" and 1 for
    // "B", so 2 for its three handlers.
    [[nodiscard]] size_t entries() const { return dispatcher->listenerCount("A") + dispatcher->listenerCount("B"); }

    Vexlo::Dispatcher* dispatcher = nullptr;
    std::vector<std::string> journal;
};

TEST_F(EventSubscriptionsTest, AnEnabledComponentHearsEveryDeclaredHandlerInDeclarationOrder) {
    Subscriber& s = makeSubscriber("S");
    EXPECT_TRUE(s.subscriptions.subscribed());
    // The list counts handlers: two for "A" and one for "B".
    EXPECT_EQ(s.subscriptions.size(), 3u);
    EXPECT_EQ(dispatcher->listenerCount("A"), 1u);  // both "A" handlers share the object's entry
    EXPECT_EQ(dispatcher->listenerCount("B"), 1u);

    sendBoth();
    EXPECT_EQ(journal, (std::vector<std::string>{"S:first", "S:second", "S:on"}));

    // Keyed by the scene object: a local send from the component's own object reaches it.
    Event<float> local("A", 2.0f);
    dispatcher->dispatch<float>(&s.sceneObject(), local, true);
    // Three calls from sendBoth() and two more from the "A" handlers.
    EXPECT_EQ(journal.size(), 5u);
}

TEST_F(EventSubscriptionsTest, EveryWayOfSwitchingOffLeavesNoListener) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*switchOff)(Subscriber&);
        bool endFrame;  // the switch takes effect at the end of the frame
    };
    const Case cases[] = {
        {"component disabled", [](Subscriber& s) { s.setEnabled(false); }, false},
        {"object deactivated", [](Subscriber& s) { s.sceneObject().setActive(false); }, false},
        {"component destroyed at the end of the frame", [](Subscriber& s) { engine::Object::destroy(&s); }, true},
        {"object destroyed at once", [](Subscriber& s) { engine::Object::destroyImmediate(&s.sceneObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        Subscriber& s = makeSubscriber("S");
        // Two entries, not more, also shows that the case before left nothing behind.
        ASSERT_EQ(entries(), 2u);
        c.switchOff(s);
        if (c.endFrame) step();
        EXPECT_EQ(entries(), 0u);
        // The name itself must be gone, not just its listeners.
        EXPECT_FALSE(dispatcher->hasEventName("A"));
        EXPECT_FALSE(dispatcher->hasEventName("B"));
        sendBoth();
        EXPECT_TRUE(journal.empty());
    }
    // A list destroyed while still subscribed logs a warning with this prefix, so its absence
    // shows that onDisable ran first in the destroying cases too.
    EXPECT_FALSE(log().containsFragment("[EventSubscriptions]"));
}

TEST_F(EventSubscriptionsTest, ReEnablingSubscribesOnceNotTwice) {
    Subscriber& s = makeSubscriber("S");
    s.setEnabled(false);
    // Unsubscribing keeps the declarations, so enabling registers the same three handlers again.
    s.setEnabled(true);
    s.subscriptions.subscribe(s);  // a second subscribe while subscribed adds nothing
    sendBoth();
    EXPECT_EQ(journal, (std::vector<std::string>{"S:first", "S:second", "S:on"}));

    // One disable still removes everything: nothing was registered twice.
    s.setEnabled(false);
    EXPECT_EQ(entries(), 0u);
    s.subscriptions.unsubscribe();  // and a second unsubscribe removes nothing more
    EXPECT_EQ(entries(), 0u);
}

TEST_F(EventSubscriptionsTest, TwoComponentsOfOneObjectShareTheEntryAndLeaveEachOther) {
    Subscriber& first = makeSubscriber("one");
    Subscriber& second = makeSubscriber("two", &first.sceneObject());
    EXPECT_EQ(dispatcher->listenerCount("A"), 1u);

    // Takes only the handlers bound to this component out of the shared entry; those of the other
    // one stay.
    first.setEnabled(false);
    sendBoth();
    EXPECT_EQ(journal, (std::vector<std::string>{"two:first", "two:second", "two:on"}));

    journal.clear();
    first.setEnabled(true);  // appended after the other component's handlers
    sendBoth();
    // The "A" entry now runs two, two, one, one, and both "B" calls follow because "B" is sent
    // second.
    EXPECT_EQ(journal, (std::vector<std::string>{"two:first", "two:second", "one:first", "one:second", "two:on",
                                                 "one:on"}));
    // The shared entries disappear only once both components have left them.
    second.setEnabled(false);
    first.setEnabled(false);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(EventSubscriptionsTest, AHandlerDeclaredWhileSubscribedIsAddedAtOnceAndRemovedWithTheRest) {
    Subscriber& s = makeSubscriber("S");
    // The list is already subscribed, so this handler is registered here and does not wait for the
    // next enable.
    s.subscriptions.on("C", &s, &Subscriber::onLate);
    EXPECT_EQ(dispatcher->listenerCount("C"), 1u);
    s.setEnabled(false);
    EXPECT_FALSE(dispatcher->hasEventName("C"));
    // The late handler has become part of the declarations, so enabling brings it back with the
    // others.
    s.setEnabled(true);
    EXPECT_EQ(dispatcher->listenerCount("C"), 1u);
}

TEST_F(EventSubscriptionsTest, AListDestroyedWhileSubscribedRemovesItsHandlersAndSaysSo) {
    Subscriber& owner = makeSubscriber("S");
    // Takes the component's own list out of play, leaving the extra list as the only one
    // subscribed.
    owner.setEnabled(false);
    {
        // The optional lets the test destroy the list at a chosen moment, while its owner and the
        // dispatcher are still alive.
        std::optional<Vexlo::EventSubscriptions> extra(std::in_place);
        extra->on("C", &owner, &Subscriber::onLate);
        extra->subscribe(owner);
        EXPECT_EQ(dispatcher->listenerCount("C"), 1u);
        extra.reset();
    }
    EXPECT_FALSE(dispatcher->hasEventName("C"));
    EXPECT_TRUE(log().contains(LogLevel::Warning,
                               "[EventSubscriptions] Destroyed while subscribed; its handlers are removed now. "
                               "Call unsubscribe() in onDisable."));
}

TEST_F(EventSubscriptionsTest, WithoutADispatcherNothingIsRegisteredAndNothingFails) {
    engine::Object::destroyImmediate(&dispatcher->sceneObject());
    Subscriber& s = makeSubscriber("S");
    // The flag records that subscribe() was called, not that a dispatcher took the handlers.
    EXPECT_TRUE(s.subscriptions.subscribed());

    // A dispatcher that appears later knows nothing of the component, and its disable is silent.
    dispatcher = &makeObject("Dispatcher2").addComponent<Vexlo::Dispatcher>();
    // Reads the new dispatcher, as the fixture's pointer now refers to it. The earlier
    // subscription is not replayed.
    EXPECT_EQ(entries(), 0u);
    log().clear();
    // Asks the new dispatcher at most for handlers it never had, which must pass without a
    // message.
    s.setEnabled(false);
    EXPECT_EQ(entries(), 0u);
    EXPECT_TRUE(log().lines().empty());

    // Only a fresh subscribe reaches the new dispatcher, giving one entry for "A" and one for "B".
    s.setEnabled(true);
    EXPECT_EQ(entries(), 2u);
}

}  // namespace
