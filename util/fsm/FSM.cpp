/*
 * Runs a stack of states held by shared pointers and drives their enter, exit and update hooks.
 * start() leads through initialize() to the subclass's onInitialize() and then to runFSM(), which
 * enters the first state by way of push(). Later moves look the target up with findState() before
 * touching anything, so a failed lookup leaves the stack and the current state as they were.
 * push(), pop() and switchState() keep _currentState equal to the top of _stack and do nothing
 * while _isActive is false.
 */
#include "util/fsm/FSM.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"

namespace Vexlo::AI {

namespace {
constexpr const char* kMustOverride = "[FSM::onInitialize] onInitialize method MUST be overrided!";
constexpr const char* kOutOfIndexPrefix = "[FSM:setInitialState] Out of index array! List count: ";
constexpr const char* kOutOfIndexCurrent = " Current Index: ";
constexpr const char* kAutomaticStart =
    "[FSM::runFSM] Initial state is not assigned. First state will be initialized automatically.";
constexpr const char* kPushInactive = "FSM::push SM is not active yet!";
constexpr const char* kPopInactive = "FSM::pop SM is not active yet!";
constexpr const char* kSwitchInactive = "FSM::switchState SM is not active yet!";
constexpr const char* kLastState = "[FSM::runFSM] Last state of stack cannot be removed.";
constexpr const char* kStatesMissing = "FSM::changeState States is not initialized yet.";
constexpr const char* kSameState = "FSM::changeState Already same state: ";
constexpr const char* kUnknownState = "[FSM::findState] No registered state has the identifier ";
}  // namespace

void FSM::onInitialize() { throw std::logic_error(kMustOverride); }

void FSM::start() { initialize(); }

void FSM::initialize() {
    // The order matters: states must be registered before runFSM() looks for one, and _isActive
    // must be true because push() refuses to work otherwise. The callback comes last so that its
    // listener finds the initial state already entered.
    onInitialize();
    _isActive = true;
    _initialized = true;
    runFSM();
    if (onInitilized) onInitilized();
}

void FSM::runFSM() {
    // A state chosen by setInitialState() is current but has not been entered. Pushing it by
    // identifier puts it on the stack and runs its onEnter().
    if (_currentState) {
        push(_currentState->stateID());
        return;
    }
    if (stateCount() == 0) return;
    engine::Log::warning(kAutomaticStart);
    _currentState = _states->front();
    // Relies on the first registered state having identifier 0, since push() searches by
    // identifier and not by position.
    push(0);
}

void FSM::update() {
    if (_currentState && _isActive) _currentState->onUpdate();
}

void FSM::onEnable() { _isActive = true; }

void FSM::onDisable() { _isActive = false; }

std::shared_ptr<IState> FSM::findState(int state) const {
    // A linear scan in which null entries are skipped and the first match wins when two states
    // share an identifier.
    if (_states)
        for (const auto& candidate : *_states)
            if (candidate && candidate->stateID() == state) return candidate;
    engine::Log::warning(kUnknownState + std::to_string(state) + ".");
    return nullptr;
}

void FSM::setInitialState(int state) {
    const std::size_t count = stateCount();
    // The check runs before any assignment, so a throw leaves the earlier choice intact. With 3
    // states, 0 to 2 pass and 3 throws.
    if (state < 0 || static_cast<std::size_t>(state) >= count)
        throw std::out_of_range(kOutOfIndexPrefix + std::to_string(count) + kOutOfIndexCurrent +
                                std::to_string(state));
    _initalState = state;
    if (auto found = findState(state)) _currentState = std::move(found);
}

void FSM::push(int state) {
    if (!_isActive) {
        engine::Log::info(kPushInactive);
        return;
    }
    auto next = findState(state);
    if (!next) return;
    // The very first push finds an empty stack, so nothing is exited.
    if (!_stack.empty()) _stack.back()->onExit();
    _stack.push_back(next);
    _currentState = next;
    next->onEnter();
}

void FSM::pop() {
    if (!_isActive) {
        engine::Log::info(kPopInactive);
        return;
    }
    if (_stack.size() < 2) {
        engine::Log::warning(kLastState);
        return;
    }
    // The local pointer keeps the popped state alive through its onExit(), even if it is no longer
    // registered. From [0, 2, 5], 5 exits, 2 enters again and [0, 2] remains.
    auto popped = std::move(_stack.back());
    _stack.pop_back();
    _currentState = _stack.back();
    popped->onExit();
    _currentState->onEnter();
}

void FSM::switchState(int state) {
    if (!_isActive) {
        engine::Log::info(kSwitchInactive);
        return;
    }
    if (!_states) {
        engine::Log::info(kStatesMissing);
        return;
    }
    if (_currentState && _currentState->stateID() == state) {
        const auto& current = *_currentState;  // typeid of a named reference evaluates nothing twice
        engine::Log::info(kSameState + engine::shortTypeName(typeid(current)));
        return;
    }
    auto next = findState(state);
    if (!next) return;
    if (_currentState) {
        _currentState->onExit();
        // Replacing the top keeps the depth: [0, 2] switched to 5 becomes [0, 5].
        if (!_stack.empty()) _stack.pop_back();
    }
    _stack.push_back(next);
    _currentState = next;
    next->onEnter();
}

void FSM::restart() {
    if (_currentState) _currentState->onExit();
    // -1 means that no initial state was chosen, and the restart then uses 0.
    _initalState = _initalState == -1 ? 0 : _initalState;
    setInitialState(_initalState);
    if (_currentState) _currentState->onEnter();
}

void FSM::addState(std::shared_ptr<IState> state) {
    if (!_states) _states.emplace();
    _states->push_back(std::move(state));
}

void FSM::addStates(const std::vector<std::shared_ptr<IState>>& states) {
    for (const auto& state : states) addState(state);
}

void FSM::removeState(const IState& state) {
    if (!_states) return;
    // Matches by address, so another object with the same identifier is not removed.
    auto at = std::find_if(_states->begin(), _states->end(), [&](const auto& s) { return s.get() == &state; });
    if (at != _states->end()) _states->erase(at);
}

void FSM::removeStates(std::size_t index, std::size_t count) {
    if (!_states || index >= _states->size()) return;
    // With 5 states, index 3 and count 4, end is min(5, 7) = 5 and positions 3 and 4 are erased.
    const std::size_t end = std::min(_states->size(), index + count);
    _states->erase(_states->begin() + static_cast<std::ptrdiff_t>(index),
                   _states->begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace Vexlo::AI
