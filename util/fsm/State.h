#pragma once
// A convenient base for states: empty hooks and the identifier given at creation.

#include <memory>
#include <string>

#include "util/fsm/IFSM.h"
#include "util/fsm/IState.h"

namespace Vexlo::AI {

class State : public IState {
public:
    /// `owner` is the machine that registers the state; it outlives its states.
    State(int stateId, IFSM& owner) : _stateId(stateId), _owner(&owner) {}

    void onEnter() override {}
    void onExit() override {}
    void onUpdate() override {}
    [[nodiscard]] int stateID() const override { return _stateId; }

protected:
    int _stateId;
    IFSM* _owner;
    // For subclasses that chain states; the base never reads them.
    std::weak_ptr<IState> _prevState;
    std::weak_ptr<IState> _nextState;
    std::string _name;
};

}  // namespace Vexlo::AI
