#pragma once
// The state machine as its states see it.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "util/fsm/IState.h"

namespace Vexlo::AI {

class IFSM {
public:
    virtual ~IFSM() = default;

    /// Exits the top of the stack and enters the state with identifier `state` above it.
    virtual void push(int state) = 0;
    /// Back to the state below the top; the bottom state is never popped.
    virtual void pop() = 0;
    /// Replaces the top of the stack with the state with identifier `state`.
    virtual void switchState(int state) = 0;
    /// Appends to the registered states; the machine shares ownership of them.
    virtual void addState(std::shared_ptr<IState> state) = 0;
    virtual void addStates(const std::vector<std::shared_ptr<IState>>& states) = 0;
    /// Removes the first registration of `state`; the stack and the current state are untouched.
    virtual void removeState(const IState& state) = 0;
    /// Removes `count` registrations from position `index` (clipped to the list).
    virtual void removeStates(std::size_t index, std::size_t count) = 0;
    /// Exits the current state and enters the initial one again.
    virtual void restart() = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    [[nodiscard]] virtual engine::SceneObject& sceneObject() const = 0;

    /// The machine's scene object's first component of type T, or null.
    template <class T>
    [[nodiscard]] T* getComponent() const {
        return sceneObject().template getComponent<T>();
    }
};

}  // namespace Vexlo::AI
