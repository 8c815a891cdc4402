#pragma once
// A state of a finite state machine: enter, exit and per-frame hooks, and its identifier.

namespace Vexlo::AI {

class IState {
public:
    virtual ~IState() = default;
    virtual void onEnter() = 0;
    virtual void onExit() = 0;
    virtual void onUpdate() = 0;
    /// The identifier the machine finds the state by; also its position among the registered states.
    [[nodiscard]] virtual int stateID() const = 0;
};

}  // namespace Vexlo::AI
