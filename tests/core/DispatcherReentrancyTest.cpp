// Re-entrant sends: what handlers may do to the dispatcher, to listeners and to the sender while a
// send is running. Each case runs under the sanitizer build too.

#include "DispatcherTestSupport.h"

namespace dispatcher_test {
namespace {

using Vexlo::VexloExtensions;
using Strings = std::vector<std::string>;

// Three listeners on "E" and a separate sender that does not listen itself. The members are public
// because the case tables reach them from lambdas outside the class.
class ReentrancyFixture : public DispatcherFixture {
public:
    void SetUp() override {
        DispatcherFixture::SetUp();
        sender = &makeRecorder("sender");
        // Kept as a reference from the time the sender is alive, so that send() can still be
        // called after a handler has destroyed it.
        senderComponent = sender;
        a = &makeRecorder("a");
        b = &makeRecorder("b");
        c = &makeRecorder("c");
        // The order of registration is the order of the calls, which the expected journals rely
        // on.
        for (Recorder* r : {a, b, c}) listen(*r);
    }

    /// Sends "E" globally from the sender component.
    void send(float value = 1.0f) {
        Event<float> e("E", value);
        VexloExtensions::dispatchEvent<float>(senderRef(), e);
    }
    engine::Ref<engine::Component> senderRef() { return senderComponent; }

    Recorder* sender = nullptr;
    engine::Ref<engine::Component> senderComponent;
    // A case that destroys b sets it to null; a and c stay valid in the whole table of cases.
    Recorder *a = nullptr, *b = nullptr, *c = nullptr;
};

// One row: what a handler does during the first send, and what the journal holds after that send
// and after a plain second one. Journal entries read "label:value", so "b:2" is b called by the
// second send.
struct ReentrantCase {
    const char* name;
    // Runs before the first send and installs the action; the action itself runs later, inside the
    // send.
    std::function<void(ReentrancyFixture&)> arrange;
    Strings firstSend;
    // Sent with the actions cleared, so it shows which listeners the first send left in the table,
    // and in what order.
    Strings secondSend;
    // Warnings counted after the first send, before the second.
    size_t modifiedWarnings;
};

// Found by the test library through the argument type, so a failing case is printed by its name
// instead of its bytes.
void PrintTo(const ReentrantCase& c, std::ostream* os) { *os << c.name; }

class ReentrantSends : public ReentrancyFixture, public ::testing::WithParamInterface<ReentrantCase> {};

TEST_P(ReentrantSends, BehaveAsTheSnapshotRulesSay) {
    const ReentrantCase& c0 = GetParam();
    c0.arrange(*this);
    // Whatever arrange logged, for instance while destroying objects, must not count as a warning
    // of the send.
    log().clear();
    send(1.0f);
    EXPECT_EQ(journal, c0.firstSend);
    EXPECT_EQ(log().count(engine::LogLevel::Warning), c0.modifiedWarnings);
    journal.clear();
    // Without this the second send would repeat the change and hide what the first one left
    // behind.
    a->action = nullptr;
    if (b) b->action = nullptr;
    send(2.0f);
    EXPECT_EQ(journal, c0.secondSend);
}

// Together the rows fix these rules: a listener added during a send waits for the next one; one
// removed before its turn is skipped with a warning; one destroyed before its turn is skipped
// silently; a nested send finishes before the outer one goes on.
const ReentrantCase kCases[] = {
    {"HandlerRemovesItself",
     [](ReentrancyFixture& f) {
         // Copied into the action by value, because the action runs after arrange has returned and
         // its locals are gone.
         Recorder* a = f.a;
         // a has had its call by now, so its removal brings no warning, and b and c still get
         // theirs.
         a->action = [a](Event<float>&) { VexloExtensions::removeListener<float>(*a, "E", a->floatHandler()); };
     },
     {"a:1", "b:1", "c:1"},
     {"b:2", "c:2"},
     0},
    {"HandlerRemovesAListenerNotYetReached",
     [](ReentrancyFixture& f) {
         Recorder* b = f.b;
         // b is missing from the table when its turn comes, which accounts for the one warning.
         f.a->action = [b](Event<float>&) { VexloExtensions::removeListener<float>(*b, "E", b->floatHandler()); };
     },
     {"a:1", "c:1"},
     {"a:2", "c:2"},
     1},
    {"HandlerAddsAListener",
     [](ReentrancyFixture& f) {
         Recorder* d = &f.makeRecorder("d");
         // d joins at the end of the table. The running send keeps to the listeners it began with,
         // so d first hears the value 2.
         f.a->action = [d](Event<float>&) { VexloExtensions::addListener<float>(*d, "E", d->floatHandler()); };
     },
     {"a:1", "b:1", "c:1"},
     {"a:2", "b:2", "c:2", "d:2"},
     0},
    {"HandlerSendsAnotherEvent",
     [](ReentrancyFixture& f) {
         Recorder* c = f.c;
         f.listen(*c, "OTHER");
         f.a->action = [c](Event<float>&) {
             Event<float> other("OTHER", 9.0f);
             // The nested send is carried out on the spot: c gets 9 before b gets 1. c then still
             // has its own turn for "E", as the two names have separate listeners.
             VexloExtensions::dispatchEvent<float>(c, other);
         };
     },
     {"a:1", "c:9", "b:1", "c:1"},
     {"a:2", "b:2", "c:2"},
     0},
    {"HandlerSendsTheSameEventOnce",
     [](ReentrancyFixture& f) {
         Recorder* a = f.a;
         a->action = [a](Event<float>& e) {
             // Ends the recursion: the nested send with 5 calls a again, which returns here. The
             // nested calls a:5, b:5, c:5 therefore stand between a:1 and b:1.
             if (e.data() != 1.0f) return;
             Event<float> again("E", 5.0f);
             VexloExtensions::dispatchEvent<float>(a, again);
         };
     },
     {"a:1", "a:5", "b:5", "c:5", "b:1", "c:1"},
     {"a:2", "b:2", "c:2"},
     0},
    {"HandlerDestroysTheSenderAtOnce",
     [](ReentrancyFixture& f) {
         Recorder* s = f.sender;
         // The outer send outlives its sender and goes on to b and c.
         f.a->action = [s](Event<float>&) { engine::Object::destroyImmediate(&s->sceneObject()); };
     },
     {"a:1", "b:1", "c:1"},
     {},  // a send from the destroyed sender purges instead of sending
     0},
    {"HandlerDestroysAListenerNotYetReached",
     [](ReentrancyFixture& f) {
         Recorder* b = f.b;
         f.a->action = [b](Event<float>&) { engine::Object::destroyImmediate(&b->sceneObject()); };
         // The action holds its own copy of the pointer; this one is cleared so that the test body
         // does not touch b after its destruction.
         f.b = nullptr;
     },
     {"a:1", "c:1"},
     {"a:2", "c:2"},
     0},
    {"HandlerTriggersAPurge",
     [](ReentrancyFixture& f) {
         Recorder* c = f.c;
         // The reference is made while the component is alive and then outlives it. A send from
         // such a reference starts a purge and calls nobody, so no entry with 0 appears in the
         // journal.
         engine::Ref<engine::Component> dead(&f.makeRecorder("dead"));
         engine::Object::destroyImmediate(&dead->sceneObject());
         f.a->action = [c, dead](Event<float>&) {
             // The purge stores a new table; this send keeps walking the one it started with.
             Event<float> e("E", 0.0f);
             VexloExtensions::dispatchEvent<float>(dead, e);
             // This changes the new table, while the send walks the old one: c is still called
             // with 1, without a warning, and is gone for the second send.
             VexloExtensions::removeListener<float>(*c, "E", c->floatHandler());
         };
     },
     {"a:1", "b:1", "c:1"},
     {"a:2", "b:2"},
     0},
    {"HandlerRemovesAndAddsAgainAListenerNotYetReached",
     [](ReentrancyFixture& f) {
         Recorder* b = f.b;
         f.a->action = [b](Event<float>&) {
             // Adding again puts b behind c for later sends, hence a, c, b the second time, though
             // in the running send b keeps its old turn.
             VexloExtensions::removeListener<float>(*b, "E", b->floatHandler());
             VexloExtensions::addListener<float>(*b, "E", b->floatHandler());
         };
     },
     // b is in the table again when its turn comes, so it is called, once, without a warning.
     {"a:1", "b:1", "c:1"},
     {"a:2", "c:2", "b:2"},
     0},
    {"HandlerRemovesAListenerTwiceAddedOnce",
     [](ReentrancyFixture& f) {
         Recorder* b = f.b;
         f.a->action = [b](Event<float>&) {
             VexloExtensions::removeListener<float>(*b, "E", b->floatHandler());
             VexloExtensions::addListener<float>(*b, "E", b->floatHandler());
             // The state at b's turn decides, not the number of changes: after remove, add, remove
             // it is absent, so it is skipped with a single warning.
             VexloExtensions::removeListener<float>(*b, "E", b->floatHandler());
         };
     },
     {"a:1", "c:1"},
     {"a:2", "c:2"},
     1},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dispatcher, ReentrantSends, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReentrantCase>& param) { return param.param.name; });

/// A name with one listener, the commonest send: what its only handler may do during the send.
class SoleListenerFixture : public DispatcherFixture {
public:
    void SetUp() override {
        DispatcherFixture::SetUp();
        sender = &makeRecorder("sender");
        a = &makeRecorder("a");
        listen(*a);
    }
    // Builds the reference anew from the raw pointer, so the sender must be alive; a test that
    // destroys it has to call the dispatcher directly.
    void send(float value) {
        Event<float> e("E", value);
        VexloExtensions::dispatchEvent<float>(engine::Ref<engine::Component>(sender), e);
    }
    Recorder* sender = nullptr;
    // Set to null by the case in which a destroys itself.
    Recorder* a = nullptr;
};

// There is no column for warnings: with one listener nobody is left to be found missing, and the
// test expects zero throughout.
struct SoleListenerCase {
    const char* name;
    std::function<void(SoleListenerFixture&)> arrange;
    Strings firstSend;
    Strings secondSend;
};

void PrintTo(const SoleListenerCase& c, std::ostream* os) { *os << c.name; }

class SoleListenerSends : public SoleListenerFixture, public ::testing::WithParamInterface<SoleListenerCase> {};

TEST_P(SoleListenerSends, BehaveAsWithManyListeners) {
    GetParam().arrange(*this);
    log().clear();
    send(1.0f);
    EXPECT_EQ(journal, GetParam().firstSend);
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 0u);
    journal.clear();
    if (a) a->action = nullptr;
    send(2.0f);
    EXPECT_EQ(journal, GetParam().secondSend);
}

const SoleListenerCase kSoleListenerCases[] = {
    {"HandlerRemovesItself",
     [](SoleListenerFixture& f) {
         Recorder* a = f.a;
         // This empties the table while its last handler is running, and the second send finds no
         // one to call.
         a->action = [a](Event<float>&) { VexloExtensions::removeListener<float>(*a, "E", a->floatHandler()); };
     },
     {"a:1"},
     {}},
    {"HandlerAddsAListener",
     [](SoleListenerFixture& f) {
         Recorder* d = &f.makeRecorder("d");
         f.a->action = [d](Event<float>&) { VexloExtensions::addListener<float>(*d, "E", d->floatHandler()); };
     },
     {"a:1"},
     {"a:2", "d:2"}},
    {"HandlerRemovesItselfAndAddsAnother",
     [](SoleListenerFixture& f) {
         Recorder* a = f.a;
         Recorder* d = &f.makeRecorder("d");
         a->action = [a, d](Event<float>&) {
             // Between these two calls the name has no listener at all. d, added afterwards, must
             // not slip into the send that is still running.
             VexloExtensions::removeListener<float>(*a, "E", a->floatHandler());
             VexloExtensions::addListener<float>(*d, "E", d->floatHandler());
         };
     },
     {"a:1"},
     {"d:2"}},
    {"HandlerSendsTheSameEventOnce",
     [](SoleListenerFixture& f) {
         Recorder* a = f.a;
         a->action = [a](Event<float>& e) {
             // Lets the nested call with 5 return, so a is called twice and not without end.
             if (e.data() != 1.0f) return;
             Event<float> again("E", 5.0f);
             VexloExtensions::dispatchEvent<float>(a, again);
         };
     },
     {"a:1", "a:5"},
     {"a:2"}},
    {"HandlerTriggersAPurge",
     [](SoleListenerFixture& f) {
         engine::Ref<engine::Component> dead(&f.makeRecorder("dead"));
         engine::Object::destroyImmediate(&dead->sceneObject());
         f.a->action = [dead](Event<float>&) {
             Event<float> e("E", 0.0f);
             VexloExtensions::dispatchEvent<float>(dead, e);
         };
     },
     {"a:1"},
     {"a:2"}},  // a lives on: the purge drops only dead listeners and the global ones
    {"HandlerDestroysItsOwnObject",
     [](SoleListenerFixture& f) {
         Recorder* a = f.a;
         // The handler's own target goes away while the handler runs; the send must finish without
         // calling it again.
         a->action = [a](Event<float>&) { engine::Object::destroyImmediate(&a->sceneObject()); };
         f.a = nullptr;
     },
     {"a:1"},
     {}},
    {"HandlerDestroysTheDispatcher",
     [](SoleListenerFixture& f) {
         Vexlo::Dispatcher* d = f.dispatcher;
         // The send is still on the stack when its dispatcher is destroyed. The second send then
         // has no dispatcher to carry it and calls nobody.
         f.a->action = [d](Event<float>&) { engine::Object::destroyImmediate(&d->sceneObject()); };
     },
     {"a:1"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Dispatcher, SoleListenerSends, ::testing::ValuesIn(kSoleListenerCases),
                         [](const ::testing::TestParamInfo<SoleListenerCase>& param) { return param.param.name; });

TEST_F(SoleListenerFixture, TheHandlerIsGivenTheSenderOrNullForADestroyedOne) {
    send(1.0f);
    // The event was sent from a component, but the handler is given the scene object that holds
    // it.
    EXPECT_EQ(a->lastSender, &sender->sceneObject());
    // Destroyed but not yet freed (freed at the end of the frame): handed on as null.
    engine::SceneObject* destroyed = &sender->sceneObject();
    engine::Object::destroyImmediate(destroyed);
    Event<float> e("E", 3.0f);
    // Goes to the dispatcher directly, because dispatchEvent with a reference to a destroyed
    // sender would purge and not call a.
    dispatcher->dispatch<float>(destroyed, e, false);
    EXPECT_EQ(journal, (Strings{"a:1", "a:3"}));
    EXPECT_EQ(a->lastSender, nullptr);
}

TEST_F(ReentrancyFixture, LaterHandlersAreGivenTheSenderUntilItIsDestroyed) {
    struct Case {
        const char* what;
        bool destroysSender;
    };
    // The harmless case has to come first: the second one destroys the sender that both use.
    for (const Case& c0 : {Case{"another object destroyed", false}, Case{"the sender destroyed", true}}) {
        SCOPED_TRACE(c0.what);
        engine::SceneObject* senderObject = &sender->sceneObject();
        engine::SceneObject* doomed = c0.destroysSender ? senderObject : &makeObject("bystander");
        a->action = [doomed](Event<float>&) { engine::Object::destroyImmediate(doomed); };
        journal.clear();
        send();
        EXPECT_EQ(journal, (Strings{"a:1", "b:1", "c:1"}));
        // a was called before it destroyed anything, so it has the real sender in both cases. This
        // compares addresses and does not read the object.
        EXPECT_EQ(a->lastSender, senderObject);
        engine::Object* expected = c0.destroysSender ? nullptr : senderObject;
        EXPECT_EQ(b->lastSender, expected);
        EXPECT_EQ(c->lastSender, expected);
    }
}

TEST_F(ReentrancyFixture, SendersOfEveryKindReachLaterHandlersAsNullOnceDestroyed) {
    // Scene objects are asked directly (buried, they stay in memory until the end of the frame);
    // other senders are held by a weak reference, as their owner may free them during the send.
    struct Case {
        const char* what;
        std::function<engine::Object*()> make;  // the sender
        std::function<void(engine::Object*)> destroy;
    };
    // Declared ahead of the cases, whose lambdas refer to it. It owns the plain object until the
    // handler resets it in the middle of the send.
    std::unique_ptr<engine::Object> owned;
    const Case cases[] = {
        {"a scene object destroyed at once", [&] { return &makeObject("s"); },
         [](engine::Object* s) { engine::Object::destroyImmediate(s); }},
        {"a component destroyed at once", [&] { return &makeRecorder("s"); },
         [](engine::Object* s) { engine::Object::destroyImmediate(s); }},
        {"a plain object freed by its owner",
         [&] {
             owned = std::make_unique<engine::Object>("plain");
             return owned.get();
         },
         [&](engine::Object*) { owned.reset(); }},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.what);
        engine::Object* s = c0.make();
        // Bound to the row by reference, which works because the array of cases outlives each
        // send.
        a->action = [&c0, s](Event<float>&) { c0.destroy(s); };
        journal.clear();
        Event<float> e("E", 1.0f);
        dispatcher->dispatch<float>(s, e, false);
        EXPECT_EQ(journal, (Strings{"a:1", "b:1", "c:1"}));
        // An address comparison, as by now s may have been freed.
        EXPECT_EQ(a->lastSender, s);
        EXPECT_EQ(b->lastSender, nullptr);
        EXPECT_EQ(c->lastSender, nullptr);
    }
}

TEST_F(ReentrancyFixture, HandlerGrowingTheTableAndSendingAgainLeavesTheOuterSendOnItsKeys) {
    // The nested send builds the table's calls anew in a larger array; the outer send must not
    // go on with the one it started with, and calls none of the added listeners.
    std::vector<Recorder*> extra;
    // Made before the send, so that in the handler the table grows by registration alone.
    for (int i = 0; i < 40; ++i) extra.push_back(&makeRecorder("x" + std::to_string(i)));
    Recorder* aa = a;
    a->action = [this, aa, extra](Event<float>& e) {
        // Keeps the nested send from registering and sending once more, and also lets the later
        // send with 2 pass although the action is still set.
        if (e.data() != 1.0f) return;
        for (Recorder* x : extra) listen(*x);
        Event<float> again("E", 5.0f);
        VexloExtensions::dispatchEvent<float>(aa, again);
    };
    send(1.0f);
    // The nested send sees all 43 listeners, a, b, c and then the forty new ones. The outer send
    // goes back to its original three and has b and c left.
    Strings expected{"a:1", "a:5", "b:5", "c:5"};
    for (Recorder* x : extra) expected.push_back(x->label + ":5");
    expected.insert(expected.end(), {"b:1", "c:1"});
    EXPECT_EQ(journal, expected);
    journal.clear();
    send(2.0f);
    // 3 + 40 calls: each listener is in the table once.
    EXPECT_EQ(journal.size(), 43u);
}

TEST_F(ReentrancyFixture, ADestroyedSenderIsHandedOnAsNull) {
    engine::SceneObject* destroyed = &sender->sceneObject();
    engine::Object::destroyImmediate(destroyed);  // freed at the end of the frame
    Event<float> e("E", 1.0f);
    // Here the sender is gone before the send begins, so even the first handler gets null, unlike
    // a sender destroyed by a's own action.
    dispatcher->dispatch<float>(destroyed, e, false);
    EXPECT_EQ(journal, (Strings{"a:1", "b:1", "c:1"}));
    for (Recorder* r : {a, b, c}) EXPECT_EQ(r->lastSender, nullptr) << r->label;
}

/// Registers in onEnable and unregisters in onDisable, as the game's components do.
class EnabledRecorder : public Recorder {
public:
    void onEnable() override { VexloExtensions::addListener<float>(*this, "E", floatHandler()); }
    void onDisable() override { VexloExtensions::removeListener<float>(*this, "E", floatHandler()); }
};

TEST_F(ReentrancyFixture, ListenerDisabledAndEnabledByAnEarlierHandlerIsStillCalled) {
    auto& d = makeObject("d").addComponent<EnabledRecorder>();
    d.journal = &journal;
    d.label = "d";
    step();
    EnabledRecorder* dd = &d;
    // Disabling removes d from the table and enabling adds it back before its turn, so the send
    // finds it there and gives no warning.
    a->action = [dd](Event<float>&) {
        dd->setEnabled(false);
        dd->setEnabled(true);
    };
    log().clear();
    send();
    EXPECT_EQ(journal, (Strings{"a:1", "b:1", "c:1", "d:1"}));
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 0u);
}

TEST_F(ReentrancyFixture, APurgeDuringASendLeavesNothingRetainedAfterIt) {
    // Retained handler values keep their target's liveness record referenced: count the references.
    auto& x = makeRecorder("x");
    // Taken before x listens to anything, so any reference left over at the end comes from the
    // dispatcher.
    const long baseline = x.liveness().use_count();
    engine::Ref<engine::Component> dead(&makeRecorder("dead"));
    engine::Object::destroyImmediate(&dead->sceneObject());
    // The purge has to happen inside a send, while the old table is still being walked.
    a->action = [dead](Event<float>&) {
        Event<float> e("E", 0.0f);
        VexloExtensions::dispatchEvent<float>(dead, e);
    };
    send();
    a->action = nullptr;
    // Ten rounds of two additions and two removals leave x unregistered; a value kept back in any
    // round would raise the count above the baseline.
    for (int i = 0; i < 10; ++i) {
        listen(x);
        listen(x);  // a combined value, replaced by the first removal
        VexloExtensions::removeListener<float>(x, "E", x.floatHandler());
        VexloExtensions::removeListener<float>(x, "E", x.floatHandler());
    }
    EXPECT_EQ(x.liveness().use_count(), baseline);
    journal.clear();
    send(2.0f);
    EXPECT_EQ(journal, (Strings{"a:2", "b:2", "c:2"}));
}

TEST_F(ReentrancyFixture, AReusedEventFollowsItsNameToTheTableThatNowHoldsIt) {
    // One event object sent again and again, while its name's table is emptied and made anew,
    // replaced by a purge, or its dispatcher replaced.
    Event<float> e("E", 1.0f);
    const auto sendE = [&] {
        journal.clear();
        VexloExtensions::dispatchEvent<float>(senderRef(), e);
    };
    sendE();
    EXPECT_EQ(journal, (Strings{"a:1", "b:1", "c:1"}));

    Recorder* d = &makeRecorder("d");
    Recorder *aa = a, *bb = b, *cc = c;
    // Removing all three empties the table for "E", and adding d makes one again, all while the
    // send with the same event object is running.
    a->action = [aa, bb, cc, d](Event<float>&) {
        for (Recorder* r : {aa, bb, cc}) VexloExtensions::removeListener<float>(*r, "E", r->floatHandler());
        VexloExtensions::addListener<float>(*d, "E", d->floatHandler());
    };
    // This send makes the change; its journal is not checked, and the next one shows that the
    // event reaches d alone.
    sendE();
    a->action = nullptr;
    sendE();
    EXPECT_EQ(journal, (Strings{"d:1"}));

    engine::Ref<engine::Component> dead(&makeRecorder("dead"));
    // Registered before its destruction, so that the purge has a dead listener to drop from "E".
    listen(*static_cast<Recorder*>(dead.get()));
    engine::Object::destroyImmediate(&dead->sceneObject());
    d->action = [dead](Event<float>&) {
        Event<float> purge("E", 0.0f);
        VexloExtensions::dispatchEvent<float>(dead, purge);
    };
    sendE();
    d->action = nullptr;
    // a was removed earlier and joins the table left by the purge, behind d.
    listen(*a);
    sendE();
    EXPECT_EQ(journal, (Strings{"d:1", "a:1"}));

    engine::Object::destroyImmediate(&dispatcher->sceneObject());
    // Lets the frame end, so that the old dispatcher is freed before its successor is made.
    step();
    makeObject("Dispatcher 2").addComponent<Vexlo::Dispatcher>();
    // Earlier registrations went with the old dispatcher, so d and a stay silent and b is the one
    // listener.
    listen(*b);
    sendE();
    EXPECT_EQ(journal, (Strings{"b:1"}));
}

TEST_F(ReentrancyFixture, RemovedListenerIsNamedInTheWarning) {
    Recorder* bb = b;
    a->action = [bb](Event<float>&) { VexloExtensions::removeListener<float>(*bb, "E", bb->floatHandler()); };
    send();
    // The text names the missing listener by its scene object, here "b", not the handler that
    // removed it.
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning,
                               "[Dispatcher::dispatch] Dictionary does not contain b (SceneObject). That means "
                               "Dictionary is modified in runtime!"));
}

TEST_F(ReentrancyFixture, HandlerDestroyingTheDispatcherEndsTheSend) {
    Vexlo::Dispatcher* d = dispatcher;
    a->action = [d](Event<float>&) { engine::Object::destroyImmediate(&d->sceneObject()); };
    send();
    // A destroyed sender or listener lets the send go on, but a destroyed dispatcher stops it: b
    // and c are not called. instance() is null at once, with no step() needed.
    EXPECT_EQ(journal, (Strings{"a:1"}));
    EXPECT_EQ(Vexlo::Dispatcher::instance(), nullptr);
}

TEST_F(ReentrancyFixture, HandlerDestroyingTheDispatcherInANestedSendEndsBothSends) {
    Vexlo::Dispatcher* d = dispatcher;
    listen(*c, "OTHER");
    c->action = [d](Event<float>& e) {
        // c listens to both names and must act on "OTHER" alone, the send nested inside a's
        // handler.
        if (e.eventName() == "OTHER") engine::Object::destroyImmediate(&d->sceneObject());
    };
    Recorder* cc = c;
    a->action = [cc](Event<float>&) {
        Event<float> other("OTHER", 9.0f);
        VexloExtensions::dispatchEvent<float>(cc, other);
    };
    send();
    // Neither b:1 nor c:1 follows: once the nested send has returned, the outer one must notice
    // that the dispatcher is gone.
    EXPECT_EQ(journal, (Strings{"a:1", "c:9"}));
    step();  // the buried dispatcher is freed; its tables went with the outer send
    EXPECT_EQ(Vexlo::Dispatcher::instance(), nullptr);
}

TEST_F(ReentrancyFixture, HandlerListRunsToItsEndWhileItsHandlersGrowTheTable) {
    // a's entry holds two calls; the first adds enough listeners to move the entry array.
    VexloExtensions::addListener<float>(*a, "E", EventHandler<float>(a, &Recorder::onOtherFloat));
    std::vector<Recorder*> extra;
    for (int i = 0; i < 40; ++i) extra.push_back(&makeRecorder("x" + std::to_string(i)));
    a->action = [this, extra](Event<float>&) {
        for (Recorder* x : extra) listen(*x);
    };
    send();
    EXPECT_EQ(journal, (Strings{"a:1", "a:other", "b:1", "c:1"}));
    // 3 + 40 listeners: a counts once in spite of its two handlers.
    EXPECT_EQ(dispatcher->listenerCount("E"), 43u);
}

TEST_F(ReentrancyFixture, AnExceptionInAHandlerLeavesTheDispatcherUsable) {
    a->action = [](Event<float>&) { throw std::runtime_error("boom"); };
    // The exception passes through the dispatcher to the caller, cutting the send short.
    EXPECT_THROW(send(), std::runtime_error);
    a->action = nullptr;
    journal.clear();
    // The full order a, b, c shows that the interrupted send left no state behind that would block
    // or shorten the next one.
    send(3.0f);
    EXPECT_EQ(journal, (Strings{"a:3", "b:3", "c:3"}));
}

TEST_F(ReentrancyFixture, HandlerReplacingItsOwnEntryStillRunsTheListItStarted) {
    // a's entry holds two handlers; the first removes both, the second still runs this time.
    VexloExtensions::addListener<float>(*a, "E", EventHandler<float>(a, &Recorder::onOtherFloat));
    Recorder* aa = a;
    a->action = [aa](Event<float>&) {
        VexloExtensions::removeListener<float>(*aa, "E", aa->floatHandler());
        // A handler built again from the same target and method equals the one added above, so it
        // can be removed without keeping the original.
        VexloExtensions::removeListener<float>(*aa, "E", EventHandler<float>(aa, &Recorder::onOtherFloat));
    };
    send();
    // "a:other" is there although its handler was removed before it ran: the list of an entry is
    // fixed once its first handler is called. That differs from a whole listener removed before
    // its turn, which is skipped.
    EXPECT_EQ(journal, (Strings{"a:1", "a:other", "b:1", "c:1"}));
}

}  // namespace
}  // namespace dispatcher_test
