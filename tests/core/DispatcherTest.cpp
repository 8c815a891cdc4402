/*
 * Runs the dispatcher through its public calls: recorders register handlers under an event name,
 * something is sent, and the shared journal is compared with the exact calls in their exact order.
 * Sends go through the static extension calls or straight to the fixture's dispatcher, which takes
 * scene objects instead of components. The log is the second thing observed: a data type that does
 * not match is reported there, while the quiet cases must leave it empty. Journal and log both
 * accumulate, so a test clears them before the step it measures. The closing tests check handler
 * lists alone, with no dispatcher present.
 */
#include "DispatcherTestSupport.h"

#include "core/VexloConstants.h"

namespace dispatcher_test {
namespace {

using engine::LogLevel;
using Vexlo::VexloExtensions;
using Strings = std::vector<std::string>;

TEST_F(DispatcherFixture, SendingAnUnregisteredNameDoesNothingAndLogsNothing) {
    auto& sender = makeRecorder("sender");
    // Setting up the fixture may have logged something; dropping it makes the empty log below
    // speak for the three sends alone.
    log().clear();
    Event<float> e("NOBODY", 1.0f);
    // The three ways to send: global, local to the sender's own scene object (last argument true),
    // and upwards through the parents.
    VexloExtensions::dispatchEvent<float>(&sender, e);
    VexloExtensions::dispatchEvent<float>(&sender, e, true);
    VexloExtensions::propagateEvent<float>(&sender, e);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log().lines().empty());
}

// An entry keeps a list of handlers and not a set, so equal handlers are neither merged nor
// removed together.
TEST_F(DispatcherFixture, SameHandlerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    auto& a = makeRecorder("a");
    listen(a);
    listen(a);
    Event<float> e("E", 1.0f);
    dispatcher->dispatch(&a.sceneObject(), e, false);
    EXPECT_EQ(journal, (Strings{"a:1", "a:1"}));

    journal.clear();
    // floatHandler() builds a new handler on each call. Removal still finds a match because
    // handlers compare by target and method: [a, a] without a leaves [a].
    VexloExtensions::removeListener<float>(a, "E", a.floatHandler());
    dispatcher->dispatch(&a.sceneObject(), e, false);
    EXPECT_EQ(journal, (Strings{"a:1"}));
}

TEST_F(DispatcherFixture, HandlersOfOneEntryRunInTheOrderAdded) {
    auto& a = makeRecorder("a");
    listen(a);
    // Same scene object and same name, so this handler joins the existing entry and runs after the
    // first one.
    VexloExtensions::addListener<float>(a, "E", EventHandler<float>(&a, &Recorder::onOtherFloat));
    Event<float> e("E", 3.0f);
    dispatcher->dispatch(&a.sceneObject(), e, false);
    EXPECT_EQ(journal, (Strings{"a:3", "a:other"}));
}

TEST_F(DispatcherFixture, SecondDataTypeUnderOneListenerIsRefusedWithTheAddMessage) {
    auto& a = makeRecorder("a");
    listen(a);
    // The entry already holds float handlers and cannot take a bool one. The message describes
    // what the entry holds, hence "EventHandler<float> with 1 call", and the float send below
    // shows that the entry still works.
    VexloExtensions::addListener<bool>(a, "E", a.boolHandler());
    EXPECT_TRUE(log().contains(LogLevel::Info,
                               "[Dispatcher::add<TEventData>] Delegate signatures is not matched with method "
                               "signature! EventHandler<float> with 1 call"));
    Event<float> e("E", 2.0f);
    dispatcher->dispatch(&a.sceneObject(), e, false);
    EXPECT_EQ(journal, (Strings{"a:2"}));
}

TEST_F(DispatcherFixture, MismatchedSendAndRemoveAreReportedAndChangeNothing) {
    auto& a = makeRecorder("a");
    listen(a);
    Event<bool> wrong("E", true);
    dispatcher->dispatch(&a.sceneObject(), wrong, false);
    EXPECT_TRUE(log().contains(LogLevel::Info,
                               "[Dispatcher::dispatch] Delegate signatures is not matched with method signature! "
                               "EventHandler<float> with 1 call"));
    // The local send makes the same check as the global one, so with the report from the send
    // above the count reaches 2.
    dispatcher->dispatch(&a.sceneObject(), wrong, true);
    EXPECT_EQ(log().count("[Dispatcher::dispatch] Delegate signatures is not matched with method signature! "
                          "EventHandler<float> with 1 call"),
              2u);

    dispatcher->propagate(&a.sceneObject(), wrong);
    EXPECT_TRUE(log().contains("[Dispatcher::propagate] Delegate signatures is not matched with method signature! "
                               "EventHandler<float> with 1 call"));

    // A removal of the wrong data type must not take the float handler with it; the listener count
    // below stays at 1.
    VexloExtensions::removeListener<bool>(a, "E", a.boolHandler());
    EXPECT_TRUE(log().contains("[Dispatcher::remove<TEventData>] Delegate signatures is not matched with method "
                               "signature! EventHandler<float> with 1 call"));
    EXPECT_EQ(dispatcher->listenerCount("E"), 1u);
    EXPECT_TRUE(journal.empty());
}

/// A change between two sends of one event object to three listeners; the first send has set up
/// the table's quick calls, which the change must not outlive.
struct BetweenSendsCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Gets the fixture, whose public members it may use, and the recorders a, b and c in the order
    // they were registered.
    std::function<void(DispatcherFixture&, std::vector<Recorder*>&)> change;
    // The whole journal of the second send, which carries 2 as its data, so a call to onFloat
    // shows as "a:2".
    Strings secondSend;
    // Mismatch reports logged from the change up to the end of the second send.
    size_t mismatchReports;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then print the case name instead of raw bytes.
void PrintTo(const BetweenSendsCase& c, std::ostream* os) { *os << c.name; }

class ChangesBetweenSends : public DispatcherFixture, public ::testing::WithParamInterface<BetweenSendsCase> {};

TEST_P(ChangesBetweenSends, AreSeenByTheNextSend) {
    std::vector<Recorder*> r{&makeRecorder("a"), &makeRecorder("b"), &makeRecorder("c")};
    for (Recorder* x : r) listen(*x);
    Event<float> e("E", 1.0f);
    // The sender is a fourth recorder that never listens, so it adds nothing to the journal and no
    // case destroys it.
    const engine::Ref<engine::Component> sender(&makeRecorder("sender"));
    VexloExtensions::dispatchEvent<float>(sender, e);
    ASSERT_EQ(journal, (Strings{"a:1", "b:1", "c:1"}));
    journal.clear();
    // Cleared before the change and not after it, so that a report made by the change itself would
    // count as well.
    log().clear();
    GetParam().change(*this, r);
    // The same event object is sent again with new data; a 2 in the journal marks a call of the
    // second send.
    e.setData(2.0f);
    VexloExtensions::dispatchEvent<float>(sender, e);
    EXPECT_EQ(journal, GetParam().secondSend);
    // Counts by a fragment of the text, so a report counts whichever dispatcher method it names in
    // its prefix.
    size_t mismatchReports = 0;
    for (const engine::LogLine& line : log().lines())
        if (line.message.find("Delegate signatures is not matched") != std::string::npos) ++mismatchReports;
    EXPECT_EQ(mismatchReports, GetParam().mismatchReports);
}

// Expected calls follow registration order. Remaining listeners keep their places and a new
// listener comes last, but a second handler for a runs inside a's entry, before b.
const BetweenSendsCase kBetweenSendsCases[] = {
    {"ListenerDestroyedWithoutUnregistering",
     [](DispatcherFixture&, std::vector<Recorder*>& r) { engine::Object::destroyImmediate(&r[1]->sceneObject()); },
     {"a:2", "c:2"},
     0},
    {"TargetComponentDestroyedOnALiveObject",
     [](DispatcherFixture&, std::vector<Recorder*>& r) { engine::Object::destroyImmediate(r[2]); },
     {"a:2", "b:2"},
     0},
    {"UnrelatedObjectDestroyed",
     [](DispatcherFixture&, std::vector<Recorder*>&) {
         // Nothing listens on this object, so destroying it must leave all three calls in place.
         engine::Object::destroyImmediate(&engine::SceneObject::create("x"));
     },
     {"a:2", "b:2", "c:2"},
     0},
    {"SecondHandlerAddedToAnEntry",
     [](DispatcherFixture&, std::vector<Recorder*>& r) {
         VexloExtensions::addListener<float>(*r[0], "E", EventHandler<float>(r[0], &Recorder::onOtherFloat));
     },
     {"a:2", "a:other", "b:2", "c:2"},
     0},
    {"ListenerRemoved",
     [](DispatcherFixture&, std::vector<Recorder*>& r) {
         // This was a's only handler, so the whole entry goes and the send starts with b.
         VexloExtensions::removeListener<float>(*r[0], "E", r[0]->floatHandler());
     },
     {"b:2", "c:2"},
     0},
    {"ListenerAdded",
     [](DispatcherFixture& f, std::vector<Recorder*>&) { f.listen(f.makeRecorder("d")); },
     {"a:2", "b:2", "c:2", "d:2"},
     0},
    {"ListenerOfAnotherDataTypeAdded",
     [](DispatcherFixture& f, std::vector<Recorder*>&) {
         // d is an object of its own, so the bool handler is accepted under "E". The float send
         // then meets it, reports it once and still calls the other three.
         Recorder& d = f.makeRecorder("d");
         VexloExtensions::addListener<bool>(d, "E", d.boolHandler());
     },
     {"a:2", "b:2", "c:2"},
     1},
    {"GlobalFreeFunctionAdded",
     [](DispatcherFixture& f, std::vector<Recorder*>&) {
         // The handler must be a plain function pointer, which the unary plus makes from a lambda
         // without captures. The journal therefore reaches it through a static pointer, set again
         // on each run because every test has its own fixture.
         static std::vector<std::string>* journal = nullptr;
         journal = &f.journal;
         // Added without a listener, so it belongs to no scene object and is heard by global
         // sends.
         f.dispatcher->add<float>("E", EventHandler<float>(+[](engine::Object*, Event<float>& e) {
                                      journal->push_back("free:" + std::to_string(static_cast<int>(e.data())));
                                  }));
     },
     {"a:2", "b:2", "c:2", "free:2"},
     0},
};

// Names each run after its row and not its index, as in
// Dispatcher/ChangesBetweenSends.AreSeenByTheNextSend/ListenerRemoved.
INSTANTIATE_TEST_SUITE_P(Dispatcher, ChangesBetweenSends, ::testing::ValuesIn(kBetweenSendsCases),
                         [](const ::testing::TestParamInfo<BetweenSendsCase>& param) { return param.param.name; });

TEST_F(DispatcherFixture, ASendOfAnotherDataTypeAfterQuickSendsIsReportedAndRunsNothing) {
    auto& a = makeRecorder("a");
    auto& b = makeRecorder("b");
    listen(a);
    listen(b);
    Event<float> right("E", 1.0f);
    // Two matching sends come first, so that the bool send below meets a table already prepared
    // for float calls. Running those calls with a bool event would read its data as the wrong
    // type.
    dispatcher->dispatch(&a.sceneObject(), right, false);
    dispatcher->dispatch(&a.sceneObject(), right, false);
    ASSERT_EQ(journal, (Strings{"a:1", "b:1", "a:1", "b:1"}));
    journal.clear();
    Event<bool> wrong("E", true);
    dispatcher->dispatch(&a.sceneObject(), wrong, false);
    EXPECT_TRUE(journal.empty());
    // Each entry that does not match reports once: a and b give 2.
    EXPECT_EQ(log().count("[Dispatcher::dispatch] Delegate signatures is not matched with method signature! "
                          "EventHandler<float> with 1 call"),
              2u);
}

TEST_F(DispatcherFixture, TwoComponentsOfOneObjectShareAnEntry) {
    auto& a = makeRecorder("a");
    // makeRecorder would create a second scene object, so this recorder is added to a's object and
    // filled in by hand.
    auto& b = a.sceneObject().addComponent<Recorder>();
    b.journal = &journal;
    b.label = "b";
    listen(a);
    listen(b);
    // Listeners are counted by scene object and not by handler, so two components on one object
    // give 1.
    EXPECT_EQ(dispatcher->listenerCount("E"), 1u);
    Event<float> e("E", 5.0f);
    // A local send is addressed to the scene object, so b's send also reaches the handler of a.
    VexloExtensions::dispatchEvent<float>(&b, e, true);
    EXPECT_EQ(journal, (Strings{"a:5", "b:5"}));
}

TEST_F(DispatcherFixture, GlobalLocalAndPropagatedSendsReachTheirListeners) {
    auto& root = makeRecorder("root");
    // Builds the chain root, middle, leaf; other stands outside it.
    auto& middle = makeRecorder("middle", &root.transform());
    auto& leaf = makeRecorder("leaf", &middle.transform());
    auto& other = makeRecorder("other");
    for (Recorder* r : {&root, &middle, &leaf, &other}) listen(*r);
    auto& global = makeRecorder("global");
    // Registered without a scene object, so only the global send below reaches it.
    dispatcher->add<float>("E", global.floatHandler());

    struct Case {
        const char* send;
        Strings expected;
    };
    // From leaf, the local send stays on its own object, and propagation climbs to root without
    // touching other or the global handler.
    const Case cases[] = {
        {"global", {"root:1", "middle:1", "leaf:1", "other:1", "global:1"}},
        {"local", {"leaf:1"}},
        {"propagate", {"leaf:1", "middle:1", "root:1"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        Event<float> e("E", 1.0f);
        // Copied into a string so that the comparisons below look at the text and not at pointers.
        const std::string send = c.send;
        if (send == "global") VexloExtensions::dispatchEvent<float>(&leaf, e);
        if (send == "local") VexloExtensions::dispatchEvent<float>(&leaf, e, true);
        if (send == "propagate") VexloExtensions::propagateEvent<float>(&leaf, e);
        EXPECT_EQ(journal, c.expected) << c.send;
    }
    // Handlers receive the sender's scene object, also from ancestors.
    EXPECT_EQ(root.lastSender, &leaf.sceneObject());
}

TEST_F(DispatcherFixture, StopPropagateEndsAPropagationButNotAGlobalSend) {
    auto& root = makeRecorder("root");
    auto& middle = makeRecorder("middle", &root.transform());
    auto& leaf = makeRecorder("leaf", &middle.transform());
    for (Recorder* r : {&root, &middle, &leaf}) listen(*r);
    // A recorder writes to the journal before it runs its action, so middle still appears although
    // it stops the propagation.
    middle.action = [](Event<float>& e) { e.setStopPropagate(true); };

    Event<float> propagated("E", 1.0f);
    VexloExtensions::propagateEvent<float>(&leaf, propagated);
    EXPECT_EQ(journal, (Strings{"leaf:1", "middle:1"}));

    journal.clear();
    // A new event for each send keeps the flag set by the previous one from carrying over. Here
    // middle sets it again, yet leaf, which comes later, is still called.
    Event<float> global("E", 2.0f);
    VexloExtensions::dispatchEvent<float>(&leaf, global);
    EXPECT_EQ(journal, (Strings{"root:2", "middle:2", "leaf:2"}));

    // A flag set by the sender's own handler stops before any ancestor.
    journal.clear();
    leaf.action = [](Event<float>& e) { e.setStopPropagate(true); };
    Event<float> fromLeaf("E", 3.0f);
    VexloExtensions::propagateEvent<float>(&leaf, fromLeaf);
    EXPECT_EQ(journal, (Strings{"leaf:3"}));
}

TEST_F(DispatcherFixture, PropagationSkipsAncestorsWithoutAMatchingEntry) {
    auto& root = makeRecorder("root");
    auto& middle = makeRecorder("middle", &root.transform());
    auto& leaf = makeRecorder("leaf", &middle.transform());
    listen(root);
    // middle does have an entry under "E", but for bool, so the climb has to pass over it to reach
    // root.
    VexloExtensions::addListener<bool>(middle, "E", middle.boolHandler());
    log().clear();
    Event<float> e("E", 4.0f);
    VexloExtensions::propagateEvent<float>(&leaf, e);
    EXPECT_EQ(journal, (Strings{"root:4"}));
    // A mismatch on an ancestor is silent; only one on the sender's own entry is reported, as the
    // mismatch test above shows.
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(DispatcherFixture, PropagationFromARootWithoutHandlerEndsQuietly) {
    auto& lonely = makeRecorder("lonely");
    auto& other = makeRecorder("other");
    // Makes "E" a known name, so the quiet end comes from lonely having neither handler nor
    // parent.
    listen(other);
    log().clear();
    Event<float> e("E", 1.0f);
    VexloExtensions::propagateEvent<float>(&lonely, e);
    dispatcher->propagate(&Vexlo::Dispatcher::globalListener(), e);  // not a scene object
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(DispatcherFixture, SendFromADestroyedComponentPurgesDeadListenersAndGlobals) {
    auto& alive = makeRecorder("alive");
    auto& doomed = makeRecorder("doomed");
    auto& sender = makeRecorder("sender");
    listen(alive);
    listen(doomed);
    dispatcher->add<float>("E", alive.floatHandler());
    listen(alive, "OTHER");
    // Two scene objects and the global listener make 3.
    EXPECT_EQ(dispatcher->listenerCount("E"), 3u);

    // The reference turns empty once its target is destroyed, which is how the sends below learn
    // that their sender is gone.
    engine::Ref<engine::Component> senderRef(&sender);
    engine::Object::destroy(&doomed.sceneObject());
    engine::Object::destroy(&sender.sceneObject());
    // destroy() takes effect at the end of the frame, so both objects go in this step.
    step();
    ASSERT_FALSE(senderRef);

    Event<float> e("E", 1.0f);
    // With a dead sender no handler runs; the send cleans up instead. For "E" the entries of
    // doomed and the global listener go, leaving 1 of 3.
    VexloExtensions::dispatchEvent<float>(senderRef, e);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(dispatcher->listenerCount("E"), 1u);  // only the live scene object is left
    EXPECT_EQ(dispatcher->listenerCount("OTHER"), 1u);

    // A name left with no live listener disappears.
    engine::Object::destroy(&alive.sceneObject());
    step();
    // A propagation from a dead sender cleans up as well, and alive held the last entry of "E".
    VexloExtensions::propagateEvent<float>(senderRef, e);
    EXPECT_FALSE(dispatcher->hasEventName("E"));
}

TEST_F(DispatcherFixture, RemovingTheLastHandlerDeletesTheNameAndAddRecreatesIt) {
    auto& a = makeRecorder("a");
    listen(a);
    VexloExtensions::removeListener<float>(a, "E", a.floatHandler());
    EXPECT_FALSE(dispatcher->hasEventName("E"));
    VexloExtensions::removeListener<float>(a, "E", a.floatHandler());  // never added: no-op
    listen(a);
    Event<float> e("E", 7.0f);
    // One call, not two: the new entry starts empty and brings back nothing that was removed.
    VexloExtensions::dispatchEvent<float>(&a, e);
    EXPECT_EQ(journal, (Strings{"a:7"}));
}

TEST_F(DispatcherFixture, ExtensionCallsDoNothingWithoutADispatcher) {
    auto& a = makeRecorder("a");
    listen(a);
    // Takes effect at once, with no step needed. From here on the fixture's dispatcher pointer
    // must not be used, so the test goes through the extension calls only.
    engine::Object::destroyImmediate(&dispatcher->sceneObject());
    log().clear();
    listen(a);
    Event<float> e("E", 1.0f);
    VexloExtensions::dispatchEvent<float>(&a, e);
    VexloExtensions::propagateEvent<float>(&a, e);
    VexloExtensions::removeListener<float>(a, "E", a.floatHandler());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(DispatcherFixture, ExtensionCallsDoNothingOnceQuitting) {
    auto& a = makeRecorder("a");
    listen(a);
    engine().quit();
    EXPECT_EQ(Vexlo::Dispatcher::instance(), nullptr);
    // a is both sender and registered listener, so an empty journal means that the send itself was
    // dropped.
    Event<float> e("E", 1.0f);
    VexloExtensions::dispatchEvent<float>(&a, e);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DispatcherFixture, GetOrAddComponentAddsOnlyWhenMissing) {
    auto& a = makeRecorder("a");
    // A type local to this test, so the object cannot already have a component of it.
    struct Extra : engine::Component {};
    Extra& added = VexloExtensions::GetOrAddComponent<Extra>(a);
    EXPECT_EQ(&VexloExtensions::GetOrAddComponent<Extra>(a), &added);
    EXPECT_EQ(&VexloExtensions::GetOrAddComponent<Recorder>(a), &a);
    // The transform, the recorder and one Extra; a second Extra would make 4.
    EXPECT_EQ(a.sceneObject().componentCount(), 3u);
}

TEST(EventTest, ToStringNamesTheDataTypeAndStopPropagateStartsFalse) {
    Event<float> e("E", 1.5f);
    // The text names the type only; the value 1.5 does not appear in it.
    EXPECT_EQ(e.toString(), "Event with type of data float");
    EXPECT_FALSE(e.stopPropagate());
    EXPECT_EQ(Vexlo::VexloConstants::Events::SETTINGS_SOUND_STATE_CHANED, "SETTINGS_SOUND_STATE_CHANED");
    EXPECT_EQ(Vexlo::VexloConstants::Events::ON_JOB_SCENE_CHANGE, "ON_JOB_SCENE_CHANGE");
}

// Uses the plain engine fixture, because handlers can be built, compared and invoked without a
// dispatcher.
class HandlerTest : public testing_support::EngineFixture {};

TEST_F(HandlerTest, EqualityCombineAndRemoveFollowBoundCalls) {
    // These recorders get no journal, so their handlers may only be compared and combined;
    // invoking one would write through a null pointer.
    auto& a = makeObject("a").addComponent<Recorder>();
    auto& b = makeObject("b").addComponent<Recorder>();
    const EventHandler<float> af(&a, &Recorder::onFloat);
    const EventHandler<float> ao(&a, &Recorder::onOtherFloat);
    const EventHandler<float> bf(&b, &Recorder::onFloat);

    EXPECT_EQ(af, EventHandler<float>(&a, &Recorder::onFloat));  // built anew, still equal
    EXPECT_FALSE(af == ao);                                       // same target, other method
    EXPECT_FALSE(af == bf);                                       // same method, other target

    // Combining appends and keeps duplicates: the result is [af, bf, af].
    const EventHandler<float> list = af.combine(bf).combine(af);
    EXPECT_EQ(list.callCount(), 3u);
    EXPECT_EQ(af.callCount(), 1u);  // combining never changes the operands
    // Removal takes the last occurrence: [af, bf, af] - af = [af, bf].
    EXPECT_EQ(list.remove(af), af.combine(bf));
    EXPECT_EQ(list.remove(ao), list);                 // absent: unchanged
    // Removing the only call yields a valid handler with no calls.
    EXPECT_TRUE(af.remove(af).empty());
    // The run [bf, af] matches the end of [af, bf, af], which leaves [af].
    EXPECT_EQ(list.remove(bf.combine(af)), af);       // a run of calls is removed as one
}

TEST_F(HandlerTest, CallsOnADestroyedTargetAreSkipped) {
    std::vector<std::string> journal;
    auto& a = makeObject("a").addComponent<Recorder>();
    // Set so that a call slipping through to the destroyed target would show.
    a.journal = &journal;
    a.label = "a";
    const EventHandler<float> handler(&a, &Recorder::onFloat);
    engine::Object::destroyImmediate(&a.sceneObject());
    Event<float> e("E", 1.0f);
    handler.invoke(nullptr, e);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace dispatcher_test
