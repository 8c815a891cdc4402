#pragma once
// A component that runs a set of states: the subclass registers them in onInitialize, the
// machine enters the initial state before its first frame and updates the current state every
// frame while it is active. Moves either replace the top of the state stack (switchState) or
// stack states (push, pop).
//
// Decisions where the contract is open:
// - An identifier that no registered state carries is refused: a warning is logged and nothing
//   is exited or entered.
// - Enabling the machine again only makes it active again: the current state is neither exited
//   nor re-entered, and nothing is logged.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "util/fsm/IFSM.h"
#include "util/fsm/IState.h"

namespace Vexlo::AI {

class FSM : public engine::Component, public IFSM {
public:
    /// Called once the machine has initialised (after the initial state was entered).
    std::function<void()> onInitilized;

    void push(int state) override;
    void pop() override;
    void switchState(int state) override;
    /// Creates the list of states on first use.
    void addState(std::shared_ptr<IState> state) override;
    void addStates(const std::vector<std::shared_ptr<IState>>& states) override;
    void removeState(const IState& state) override;
    void removeStates(std::size_t index, std::size_t count) override;
    /// Raises the out-of-index error when the stored initial state is no longer valid.
    void restart() override;

    /// Chooses the initial state by identifier and makes it current without entering it.
    /// Raises std::out_of_range when `state` is not a position among the registered states.
    void setInitialState(int state);

    [[nodiscard]] bool isInitialized() const override { return _initialized; }
    [[nodiscard]] engine::SceneObject& sceneObject() const override { return engine::Component::sceneObject(); }
    /// Null before initialisation.
    [[nodiscard]] const std::shared_ptr<IState>& activeState() const { return _currentState; }
    [[nodiscard]] bool active() const { return _isActive; }
    /// Same effect as disabling or enabling the component on updates and moves.
    void setActive(bool active) { _isActive = active; }
    /// Number of states on the stack (the current one is normally its top).
    [[nodiscard]] std::size_t stackDepth() const { return _stack.size(); }

    // Subclasses that override these hooks call the base version.
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

protected:
    /// The subclass's set-up: registers the states and normally calls setInitialState.
    /// The base version raises std::logic_error.
    virtual void onInitialize();

    std::optional<std::vector<std::shared_ptr<IState>>> _states;
    std::vector<std::shared_ptr<IState>> _stack;
    std::shared_ptr<IState> _previousState;  // for subclasses; the base never reads it
    std::shared_ptr<IState> _currentState;
    bool _isActive = true;
    bool _initialized = false;
    int _initalState = -1;

private:
    void initialize();
    void runFSM();
    /// The first registered state with the identifier, or null (logged).
    std::shared_ptr<IState> findState(int state) const;
    [[nodiscard]] std::size_t stateCount() const { return _states ? _states->size() : 0; }
};

}  // namespace Vexlo::AI
