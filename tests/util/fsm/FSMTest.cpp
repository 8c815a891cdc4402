/*
 * The state machine is tested through a journal in which states note their enter, exit and update
 * calls, so a test can compare the exact order of events. A machine is added to a scene object,
 * and the first step initialises it, enters its first state and updates it. After that the tests
 * push, pop, switch, restart, disable or remove states and look at the journal, the stack depth
 * and the log. Refused moves have to leave the journal empty and the current state in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/fsm/FSM.h"
#include "util/fsm/State.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogLevel;
using Journal = std::vector<std::string>;

// The states write into a journal they hold by reference, so the calls of several states end up in
// one list in the order they happened. The journal has to live as long as the states are being
// called.
class RecordingState : public Vexlo::AI::State {
public:
    RecordingState(int id, Vexlo::AI::IFSM& owner, Journal& journal) : State(id, owner), _journal(journal) {}
    void onEnter() override { _journal.push_back("enter " + std::to_string(stateID())); }
    void onExit() override { _journal.push_back("exit " + std::to_string(stateID())); }
    void onUpdate() override { _journal.push_back("update " + std::to_string(stateID())); }

private:
    Journal& _journal;
};

/// Registers states 0, 1 and 2; chooses `initial` unless it is -1.
class ThreeStateMachine : public Vexlo::AI::FSM {
public:
    Journal journal;
    // The value is read during the first step, so a test has to set it after addComponent and
    // before stepping.
    int initial = -1;

    ThreeStateMachine() {
        // The callback writes into the same journal as the states, which fixes its place between
        // the first enter and the first update.
        onInitilized = [this] { journal.push_back("initialized"); };
    }

protected:
    void onInitialize() override {
        for (int id = 0; id < 3; ++id) addState(std::make_shared<RecordingState>(id, *this, journal));
        // The states must be registered before this call, because the index is checked against the
        // number of states in the list.
        if (initial != -1) setInitialState(initial);
    }
};

class FSMTest : public testing_support::EngineFixture {
protected:
    /// A started machine with its journal cleared.
    ThreeStateMachine& startedMachine(int initial) {
        auto& machine = makeObject("Machine").addComponent<ThreeStateMachine>();
        machine.initial = initial;
        // This step runs the initialisation and one update. Both journal and log are cleared
        // afterwards, so tests see just the effects of their own calls.
        step();
        machine.journal.clear();
        log().clear();
        return machine;
    }
    static int currentId(const ThreeStateMachine& machine) { return machine.activeState()->stateID(); }
};

TEST_F(FSMTest, EntersTheChosenInitialStateBeforeTheFirstFrameThenReportsInitialised) {
    auto& machine = makeObject("Machine").addComponent<ThreeStateMachine>();
    machine.initial = 1;
    EXPECT_FALSE(machine.isInitialized());
    step();
    // A single step does all three, and the callback comes after the state was entered but before
    // its first update.
    EXPECT_EQ(machine.journal, (Journal{"enter 1", "initialized", "update 1"}));
    EXPECT_TRUE(machine.isInitialized());
    EXPECT_EQ(log().count(LogLevel::Warning), 0u);
}

TEST_F(FSMTest, WithoutAnInitialStateTheFirstRegisteredOneStartsWithAWarning) {
    auto& machine = makeObject("Machine").addComponent<ThreeStateMachine>();
    step();
    EXPECT_EQ(machine.journal, (Journal{"enter 0", "initialized", "update 0"}));
    EXPECT_TRUE(log().contains(
        LogLevel::Warning,
        "[FSM::runFSM] Initial state is not assigned. First state will be initialized automatically."));
}

TEST_F(FSMTest, PushAndPopExitAndEnterInOrderAndTheBottomStateStays) {
    auto& machine = startedMachine(1);
    machine.push(2);
    // The old state is left before the new one is entered. Coming back by pop enters state 1
    // again, so onEnter can run many times in a state's life.
    EXPECT_EQ(machine.journal, (Journal{"exit 1", "enter 2"}));
    machine.journal.clear();
    machine.pop();
    EXPECT_EQ(machine.journal, (Journal{"exit 2", "enter 1"}));
    machine.journal.clear();
    machine.pop();
    // The refused pop must not even call onExit; otherwise the machine would go on in a state that
    // has already been left.
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[FSM::runFSM] Last state of stack cannot be removed."));
    EXPECT_EQ(currentId(machine), 1);
    EXPECT_EQ(machine.stackDepth(), 1u);
}

TEST_F(FSMTest, ASwitchReplacesTheTopOfTheStack) {
    auto& machine = startedMachine(0);  // stack: 0
    machine.push(1);                    // 0 1
    machine.switchState(2);             // 0 2
    EXPECT_EQ(machine.stackDepth(), 2u);
    machine.journal.clear();
    machine.pop();
    // State 1 was replaced and not covered, so one pop leads straight back to 0.
    EXPECT_EQ(currentId(machine), 0);
    EXPECT_EQ(machine.journal, (Journal{"exit 2", "enter 0"}));
}

TEST_F(FSMTest, SwitchingToTheCurrentStateIsRefusedWithItsClassName) {
    auto& machine = startedMachine(1);
    machine.switchState(1);
    EXPECT_TRUE(machine.journal.empty());
    // The message names the state's runtime class, so it changes if RecordingState is renamed.
    EXPECT_TRUE(log().contains(LogLevel::Info, "FSM::changeState Already same state: RecordingState"));
    EXPECT_EQ(machine.stackDepth(), 1u);
}

TEST_F(FSMTest, AnOutOfRangeInitialStateRaisesWithCountAndIndex) {
    struct Case {
        int state;
        const char* message;
    };
    const Case cases[] = {
        {3, "[FSM:setInitialState] Out of index array! List count: 3 Current Index: 3"},
        {-1, "[FSM:setInitialState] Out of index array! List count: 3 Current Index: -1"},
    };
    auto& machine = startedMachine(0);
    for (const Case& c : cases) {
        try {
            // The index is one past the end in the first case and below zero in the second. The
            // machine's own setup skips -1, but a direct call has to reject it.
            machine.setInitialState(c.state);
            ADD_FAILURE() << "no error for " << c.state;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(currentId(machine), 0);
}

TEST_F(FSMTest, AnOutOfRangeInitialStateInsideOnInitializeLeavesTheMachineUninitialised) {
    auto& machine = makeObject("Machine").addComponent<ThreeStateMachine>();
    machine.initial = 3;
    step();
    EXPECT_FALSE(machine.isInitialized());
    // The exception doesn't leave step; its text ends up in the log. The three states are already
    // registered by then, yet none was entered and the callback didn't run.
    EXPECT_TRUE(log().containsFragment("Out of index array! List count: 3 Current Index: 3"));
    EXPECT_TRUE(machine.journal.empty());
}

TEST_F(FSMTest, ADisabledMachineGetsNoUpdatesAndRefusesEveryMove) {
    auto& machine = startedMachine(1);
    machine.setEnabled(false);
    // Several frames pass so that a single late update would show in the journal.
    step(3);
    machine.push(2);
    machine.pop();
    machine.switchState(0);
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(log().contains(LogLevel::Info, "FSM::push SM is not active yet!"));
    EXPECT_TRUE(log().contains(LogLevel::Info, "FSM::pop SM is not active yet!"));
    EXPECT_TRUE(log().contains(LogLevel::Info, "FSM::switchState SM is not active yet!"));
    EXPECT_EQ(currentId(machine), 1);
}

TEST_F(FSMTest, EnablingAgainResumesTheCurrentStateWithoutEnteringItAgain) {
    auto& machine = startedMachine(1);
    machine.setEnabled(false);
    step();
    log().clear();
    machine.setEnabled(true);
    step();
    // The journal holds an update and no enter, so disabling leaves the current state and its
    // stack as they were.
    EXPECT_EQ(machine.journal, (Journal{"update 1"}));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(FSMTest, WritingActiveFalseStopsUpdatesAndMovesLikeDisabling) {
    auto& machine = startedMachine(1);
    machine.setActive(false);
    step();
    machine.push(2);
    EXPECT_TRUE(machine.journal.empty());
    // An inactive machine refuses the push with the same message as a disabled one, although
    // setEnabled was not called.
    EXPECT_TRUE(log().contains("FSM::push SM is not active yet!"));
    machine.setActive(true);
    step();
    EXPECT_EQ(machine.journal, (Journal{"update 1"}));
}

TEST_F(FSMTest, RestartWithoutAChosenStateEntersTheFirstAndKeepsTheStack) {
    auto& machine = startedMachine(-1);
    machine.push(2);
    machine.journal.clear();
    machine.restart();
    // Restart goes through the normal exit and enter calls but replaces only the top entry. The
    // stack goes from 0 2 to 0 0, which is why the depth stays 2.
    EXPECT_EQ(machine.journal, (Journal{"exit 2", "enter 0"}));
    EXPECT_EQ(currentId(machine), 0);
    EXPECT_EQ(machine.stackDepth(), 2u);
}

TEST_F(FSMTest, RestartRaisesWhenTheStoredInitialStateIsGone) {
    auto& machine = startedMachine(2);
    machine.removeStates(1, 5);
    // The machine still remembers 2 as its initial state, but the shortened list no longer reaches
    // that index, so restart raises instead of falling back to another state.
    EXPECT_THROW(machine.restart(), std::out_of_range);
}

TEST_F(FSMTest, AnUnknownIdentifierIsRefusedWithoutLeavingTheCurrentState) {
    auto& machine = startedMachine(0);
    machine.push(7);
    machine.switchState(8);
    // The lookup comes before the exit call. In the opposite order, an unknown identifier would
    // leave the machine outside any state.
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[FSM::findState] No registered state has the identifier 7."));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[FSM::findState] No registered state has the identifier 8."));
    EXPECT_EQ(currentId(machine), 0);
    EXPECT_EQ(machine.stackDepth(), 1u);
}

TEST_F(FSMTest, RemovingTheCurrentStateKeepsItRunning) {
    auto& machine = startedMachine(0);
    const auto current = machine.activeState();
    // Removal takes the state off the list of registered ones but not off the stack, so it still
    // gets its updates.
    machine.removeState(*current);
    step();
    EXPECT_EQ(machine.journal, (Journal{"update 0"}));
    machine.push(1);  // the remaining state with identifier 1 is still found
    EXPECT_EQ(currentId(machine), 1);
}

TEST_F(FSMTest, AMachineWithoutSetUpRaisesAtInitialisation) {
    auto& machine = makeObject("Machine").addComponent<Vexlo::AI::FSM>();
    step();
    EXPECT_FALSE(machine.isInitialized());
    // The base class raises unless onInitialize is overridden. As with a bad initial index, the
    // error is logged and the machine stays uninitialised.
    EXPECT_TRUE(log().containsFragment("[FSM::onInitialize] onInitialize method MUST be overrided!"));
}

// The empty override avoids the error of the base class, so the machine initialises without having
// a single state.
class EmptyMachine : public Vexlo::AI::FSM {
protected:
    void onInitialize() override {}
};

TEST_F(FSMTest, AMachineWithoutStatesStartsIdleAndRefusesSwitches) {
    auto& machine = makeObject("Machine").addComponent<EmptyMachine>();
    step();
    EXPECT_TRUE(machine.isInitialized());
    EXPECT_EQ(machine.activeState(), nullptr);
    machine.switchState(0);
    // Without a current state the switch is refused with this message, not with the warning about
    // an unknown identifier.
    EXPECT_TRUE(log().contains(LogLevel::Info, "FSM::changeState States is not initialized yet."));
}

}  // namespace
