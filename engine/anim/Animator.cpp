/*
 * Runs one small state machine per layer over a shared controller definition. setController builds
 * the runtime layers and parameters, which point into that definition, so _controller must keep it
 * alive as long as they exist. Each frame advance moves the current state and any state being
 * faded in, completes a finished fade, then lets takeTransition test the conditions against the
 * parameters. Manual play and crossFade calls write the same layer records. States and parameters
 * are looked up by the hash of their name.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

const char* typeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "integer";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "parameter";
}
}  // namespace

// 32-bit FNV-1a: xor each byte, then multiply, with unsigned overflow wrapping. Reading the name
// as unsigned char keeps bytes above 127 from being sign-extended. The result is often negative as
// an int, so a negative id is valid; the empty name gives -2128831035.
int Animator::stringToHash(std::string_view name) {
    uint32_t hash = kFnvOffset;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    return static_cast<int>(hash);
}

void Animator::setController(AnimatorControllerDefinition controller) {
    setController(std::make_shared<const AnimatorControllerDefinition>(std::move(controller)));
}

void Animator::setController(std::shared_ptr<const AnimatorControllerDefinition> controller) {
    _controller = std::move(controller);
    _layers.clear();
    _parameters.clear();
    // A null controller leaves the animator with no layers and no parameters.
    if (!_controller) return;
    for (const auto& layer : _controller->layers) {
        Layer runtime;
        // The first state is a fallback that the default state replaces. With states Idle and Run
        // and default Run, Idle is taken first, then Run ends the loop; if no state has the
        // default's name, Idle stays. A layer without states is still pushed, so runtime indices
        // match the definition's.
        for (const auto& state : layer.states)
            if (!runtime.current.state || state.name == layer.defaultState) {
                runtime.current.state = &state;
                if (state.name == layer.defaultState) break;
            }
        _layers.push_back(runtime);
    }
    for (const auto& definition : _controller->parameters) {
        Parameter parameter{stringToHash(definition.name), &definition};
        parameter.floatValue = definition.defaultFloat;
        parameter.intValue = definition.defaultInt;
        // A trigger starts unset even if its definition has defaultBool true.
        parameter.boolValue = definition.type == AnimatorParameterType::Bool && definition.defaultBool;
        _parameters.push_back(parameter);
    }
}

void Animator::warn(const char* operation, const std::string& missing) const {
    Log::warning(std::string("[Animator::") + operation + "] " + toString() + " has no " + missing + ".");
}

// The silent lookup, for callers to whom a missing parameter is an ordinary case. The typed
// overload below builds on it and warns.
const Animator::Parameter* Animator::findParameter(int id) const {
    for (const auto& parameter : _parameters)
        if (parameter.id == id) return &parameter;
    return nullptr;
}

const Animator::Parameter* Animator::findParameter(int id, AnimatorParameterType type, const char* operation) const {
    const Parameter* parameter = findParameter(id);
    if (parameter && parameter->definition->type == type) return parameter;
    // A parameter of the wrong type is reported by name, an unknown one by its hash, since the
    // name cannot be recovered from it.
    const std::string which = parameter ? "'" + parameter->definition->name + "'" : std::to_string(id);
    warn(operation, std::string(typeName(type)) + " parameter " + which);
    return nullptr;
}

// Casting const away is legal because this overload runs on a non-const animator, whose parameters
// are themselves mutable.
Animator::Parameter* Animator::findParameter(int id, AnimatorParameterType type, const char* operation) {
    return const_cast<Parameter*>(std::as_const(*this).findParameter(id, type, operation));
}

void Animator::setFloat(int id, float value) {
    if (Parameter* p = findParameter(id, AnimatorParameterType::Float, "setFloat")) p->floatValue = value;
}

float Animator::getFloat(int id) const {
    const Parameter* p = findParameter(id, AnimatorParameterType::Float, "getFloat");
    return p ? p->floatValue : 0.0f;
}

void Animator::setInteger(int id, int value) {
    if (Parameter* p = findParameter(id, AnimatorParameterType::Int, "setInteger")) p->intValue = value;
}

int Animator::getInteger(int id) const {
    const Parameter* p = findParameter(id, AnimatorParameterType::Int, "getInteger");
    return p ? p->intValue : 0;
}

void Animator::setBool(int id, bool value) {
    if (Parameter* p = findParameter(id, AnimatorParameterType::Bool, "setBool")) p->boolValue = value;
}

// Triggers can be read as bools too. They are tried first with the silent lookup, because the
// typed one would warn about them.
bool Animator::getBool(int id) const {
    const Parameter* p = findParameter(id);
    if (p && p->definition->type == AnimatorParameterType::Trigger) return p->boolValue;
    p = findParameter(id, AnimatorParameterType::Bool, "getBool");
    return p && p->boolValue;
}

void Animator::setTrigger(int id) {
    if (Parameter* p = findParameter(id, AnimatorParameterType::Trigger, "setTrigger")) p->boolValue = true;
}

void Animator::resetTrigger(int id) {
    if (Parameter* p = findParameter(id, AnimatorParameterType::Trigger, "resetTrigger")) p->boolValue = false;
}

bool Animator::isTriggerSet(int id) const {
    const Parameter* p = findParameter(id, AnimatorParameterType::Trigger, "isTriggerSet");
    return p && p->boolValue;
}

// Reads and clears in one step, so one setTrigger yields true at most once here.
bool Animator::consumeTrigger(int id) {
    Parameter* p = findParameter(id, AnimatorParameterType::Trigger, "consumeTrigger");
    if (!p) return false;
    const bool wasSet = p->boolValue;
    p->boolValue = false;
    return wasSet;
}

// `layer` is both input and output: kAnyLayer searches the layers in index order and is replaced
// by the index of the first match, which callers then use to index _layers. On failure it warns,
// returns null and leaves `layer` as it was.
const AnimationStateDefinition* Animator::findState(int stateNameHash, int& layer, const char* operation) const {
    if (layer != kAnyLayer && (layer < 0 || layer >= layerCount())) {
        warn(operation, "layer " + std::to_string(layer));
        return nullptr;
    }
    if (_controller) {
        const int first = layer == kAnyLayer ? 0 : layer;
        const int last = layer == kAnyLayer ? layerCount() - 1 : layer;
        for (int index = first; index <= last; ++index)
            for (const auto& state : _controller->layers[static_cast<size_t>(index)].states)
                if (stringToHash(state.name) == stateNameHash) {
                    layer = index;
                    return &state;
                }
    }
    warn(operation, "state " + std::to_string(stateNameHash));
    return nullptr;
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    play(stringToHash(stateName), layer, normalizedTime);
}

void Animator::play(int stateNameHash, int layer, float normalizedTime) {
    const AnimationStateDefinition* state = findState(stateNameHash, layer, "play");
    if (!state) return;
    Layer& runtime = _layers[static_cast<size_t>(layer)];
    // Resetting the whole layer also drops a fade in progress; otherwise the old next state would
    // later replace the one played here.
    runtime = Layer{};
    runtime.current = {state, normalizedTime};
}

void Animator::crossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    crossFade(stringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset,
              normalizedTransitionTime);
}

void Animator::crossFade(int stateNameHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    const AnimationStateDefinition* state = findState(stateNameHash, layer, "crossFade");
    if (!state) return;
    startFade(_layers[static_cast<size_t>(layer)], *state, normalizedTransitionDuration, normalizedTimeOffset,
              normalizedTransitionTime);
}

// The duration is a fraction of the current state's length, not of the target's. With a 2 second
// current state, a normalized duration of 0.25 gives a 0.5 second fade, and a normalized
// transition time of 0.5 starts it 0.25 seconds in. `state` must belong to the held definition,
// because its address is stored.
void Animator::startFade(Layer& layer, const AnimationStateDefinition& state, float normalizedDuration,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    const float duration = layer.current.state ? normalizedDuration * layer.current.state->length : 0.0f;
    const float elapsed = normalizedTransitionTime * duration;
    // Cuts straight to the target when there is nothing to fade: no current state, a zero length
    // or duration, or a start at or past the end. This also keeps fadeDuration positive whenever a
    // next state is set, which transitionProgress divides by.
    if (duration <= 0.0f || elapsed >= duration) {
        layer = Layer{};
        layer.current = {&state, normalizedTimeOffset};
        return;
    }
    // A fade started during another replaces its target and timing; the current state plays on.
    layer.next = {&state, normalizedTimeOffset};
    layer.fadeDuration = duration;
    layer.fadeElapsed = std::max(0.0f, elapsed);
}

// A condition on an unknown parameter fails in every mode, including IfNot and NotEqual. Equals
// and NotEqual hold for integer parameters alone; on a float both are false.
bool Animator::holds(const AnimatorConditionDefinition& condition) const {
    const Parameter* p = findParameter(stringToHash(condition.parameter));
    if (!p) return false;
    const bool isInteger = p->definition->type == AnimatorParameterType::Int;
    const float number = isInteger ? static_cast<float>(p->intValue) : p->floatValue;
    switch (condition.mode) {
        case AnimatorConditionMode::If: return p->boolValue;
        case AnimatorConditionMode::IfNot: return !p->boolValue;
        case AnimatorConditionMode::Greater: return number > condition.threshold;
        case AnimatorConditionMode::Less: return number < condition.threshold;
        case AnimatorConditionMode::Equals: return isInteger && number == condition.threshold;
        case AnimatorConditionMode::NotEqual: return isInteger && number != condition.threshold;
    }
    return false;
}

// Starts at most one transition per call: the first in definition order that passes all tests. A
// layer already fading takes none, so a fade begun by a transition is not interrupted by another.
void Animator::takeTransition(int layerIndex) {
    Layer& layer = _layers[static_cast<size_t>(layerIndex)];
    if (layer.next.state || !layer.current.state) return;
    const auto& definition = _controller->layers[static_cast<size_t>(layerIndex)];
    for (const auto& transition : definition.transitions) {
        // An empty `from` matches any state except the target itself, which keeps a lasting
        // condition from restarting the state each frame. A transition that names its source may
        // lead back to it.
        const bool fromHere = transition.from.empty() ? transition.to != layer.current.state->name
                                                      : transition.from == layer.current.state->name;
        if (!fromHere) continue;
        // A negative exit time means no wait. Looping time is not wrapped, so an exit time of 0.9
        // still passes at 1.2, in the second loop.
        if (transition.exitTime >= 0.0f && layer.current.time < transition.exitTime) continue;
        if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                         [&](const auto& condition) { return holds(condition); }))
            continue;
        const AnimationStateDefinition* target = nullptr;
        for (const auto& state : definition.states)
            if (state.name == transition.to) target = &state;
        if (!target) continue;
        // Triggers are cleared once the transition is certain to be taken, so a failed one leaves
        // them set. Layers share the parameters: a trigger used by layer 0 is already gone when
        // layer 1 is tested in the same frame.
        for (const auto& condition : transition.conditions)
            for (auto& parameter : _parameters)
                if (parameter.definition->name == condition.parameter &&
                    parameter.definition->type == AnimatorParameterType::Trigger)
                    parameter.boolValue = false;
        startFade(layer, *target, transition.duration, 0.0f, 0.0f);
        return;
    }
}

AnimatorStateInfo Animator::info(const Playback& playback) const {
    AnimatorStateInfo result;
    if (!playback.state) return result;
    result.nameHash = stringToHash(playback.state->name);
    result.name = playback.state->name;
    result.length = playback.state->length;
    result.loop = playback.state->loop;
    result.normalizedTime = playback.time;
    // The offset changes the reported time and not playback.time, so exit times and clamping
    // ignore it. A missing or non-float parameter adds nothing.
    if (const std::string& offset = playback.state->cycleOffsetParameter; !offset.empty())
        if (const Parameter* p = findParameter(stringToHash(offset)); p && p->definition->type == AnimatorParameterType::Float)
            result.normalizedTime += p->floatValue;
    return result;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return info(_layers[static_cast<size_t>(layer)].current);
}

// Outside a fade there is no next state, so the result is a default-constructed info.
AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return info(_layers[static_cast<size_t>(layer)].next);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[static_cast<size_t>(layer)].next.state != nullptr;
}

float Animator::transitionProgress(int layer) const {
    if (!isInTransition(layer)) return 0.0f;
    const Layer& runtime = _layers[static_cast<size_t>(layer)];
    // Stays below 1, because advance ends the fade as soon as the elapsed time reaches the
    // duration.
    return runtime.fadeElapsed / runtime.fadeDuration;
}

void Animator::advance(Playback& playback, float deltaTime) const {
    const AnimationStateDefinition* state = playback.state;
    if (!state) return;
    // Without a length there is nothing to divide by; the state counts as finished at once, so
    // exit times up to 1 pass.
    if (state->length <= 0.0f) {
        playback.time = 1.0f;
        return;
    }
    float rate = state->speed;
    if (!state->speedParameter.empty())
        if (const Parameter* p = findParameter(stringToHash(state->speedParameter));
            p && p->definition->type == AnimatorParameterType::Float)
            rate *= p->floatValue;
    // Time counts in state lengths: 0.1 seconds at rate 2 in a 4 second state adds 0.05. A looping
    // state keeps counting, so 2.25 is a quarter into the third pass; others stop at 0 or 1,
    // depending on the sign of the rate.
    playback.time += deltaTime * rate / state->length;
    if (!state->loop) playback.time = std::clamp(playback.time, 0.0f, 1.0f);
}

void Animator::advance(float deltaTime) {
    const float scaled = deltaTime * _speed;
    for (int index = 0; index < layerCount(); ++index) {
        Layer& layer = _layers[static_cast<size_t>(index)];
        advance(layer.current, scaled);
        if (layer.next.state) {
            advance(layer.next, scaled);
            // The absolute value lets a fade finish even when a negative speed plays the states
            // backwards.
            layer.fadeElapsed += std::fabs(scaled);
            if (layer.fadeElapsed >= layer.fadeDuration) {
                // The new state keeps the time it gathered while fading in. Clearing next lets
                // takeTransition start another fade in the same frame.
                layer.current = layer.next;
                layer.next = {};
                layer.fadeDuration = layer.fadeElapsed = 0.0f;
            }
        }
        // Runs after the times have moved, so exit times are tested against this frame's values; a
        // fade started here first advances in the next call.
        takeTransition(index);
    }
}

}  // namespace engine
