#pragma once
// The animation controller component: the model and timing of a character's animation. It plays
// the states of its controller definition layer by layer, cross-fades between them and holds typed
// parameters that the renderer and game code read. Names become ids through stringToHash, and the
// name and id forms of every call are the same call.
//
// Timing: a state's normalised time runs from 0 to 1 over its length; a looping state keeps
// counting (1.25 is a quarter into its second pass), a non-looping one stops at 1. Time advances in
// the Animate phase by the frame's scaled delta time x speed x the state's speed (and its speed
// parameter). After advancing, each layer that is not fading takes the first of its transitions
// whose conditions hold. A disabled animator is frozen and keeps its states and parameters.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorControllerDefinition.h"

namespace engine {

/// Where a layer is: its state (or the state it fades into) and the normalised time in it.
struct AnimatorStateInfo {
    /// stringToHash of the state's name; 0 when there is no state.
    int nameHash = 0;
    std::string name;
    float length = 0.0f;
    bool loop = false;
    /// Normalised time including the state's cycle offset.
    float normalizedTime = 0.0f;
    [[nodiscard]] bool valid() const { return !name.empty(); }
};

class Animator : public AnimatedComponent {
public:
    /// The layer value of play calls that means "the first layer that has the state".
    static constexpr int kAnyLayer = -1;

    /// The one name-to-id function for states and parameters (32-bit FNV-1a).
    static int stringToHash(std::string_view name);

    /// Replaces the controller: every layer goes to its default state at time 0 and every
    /// parameter to its default. The definition is shared, never modified.
    void setController(std::shared_ptr<const AnimatorControllerDefinition> controller);
    void setController(AnimatorControllerDefinition controller);
    [[nodiscard]] const std::shared_ptr<const AnimatorControllerDefinition>& controller() const { return _controller; }

    /// Plays a state from `normalizedTime`, ending any cross-fade of its layer. An unknown state
    /// or layer is logged and changes nothing.
    void play(std::string_view stateName, int layer = kAnyLayer, float normalizedTime = 0.0f);
    void play(int stateNameHash, int layer = kAnyLayer, float normalizedTime = 0.0f);
    /// Fades from the current state into another over `normalizedTransitionDuration` of the
    /// current state's length; the new state starts at `normalizedTimeOffset` and the fade at
    /// `normalizedTransitionTime` of its duration. Without a current state it plays at once.
    void crossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = kAnyLayer,
                   float normalizedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);
    void crossFade(int stateNameHash, float normalizedTransitionDuration, int layer = kAnyLayer,
                   float normalizedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);

    [[nodiscard]] int layerCount() const { return static_cast<int>(_layers.size()); }
    [[nodiscard]] AnimatorStateInfo currentStateInfo(int layer = 0) const;
    /// The state a cross-fade goes to; invalid when the layer is not fading.
    [[nodiscard]] AnimatorStateInfo nextStateInfo(int layer = 0) const;
    [[nodiscard]] bool isInTransition(int layer = 0) const;
    /// Fraction of the running cross-fade done, 0 when not fading.
    [[nodiscard]] float transitionProgress(int layer = 0) const;

    /// Multiplies every layer's playback; 1 by default, negative values play backwards.
    [[nodiscard]] float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

    // Parameters. Setting or reading one that the controller lacks, or of another type, logs a
    // warning; reads then give the type's zero.
    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value); }
    void setFloat(int id, float value);
    [[nodiscard]] float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
    [[nodiscard]] float getFloat(int id) const;
    void setInteger(std::string_view name, int value) { setInteger(stringToHash(name), value); }
    void setInteger(int id, int value);
    [[nodiscard]] int getInteger(std::string_view name) const { return getInteger(stringToHash(name)); }
    [[nodiscard]] int getInteger(int id) const;
    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
    void setBool(int id, bool value);
    [[nodiscard]] bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
    /// Also reads whether a trigger is set.
    [[nodiscard]] bool getBool(int id) const;
    /// A trigger stays set until it is consumed or reset.
    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int id);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int id);
    [[nodiscard]] bool isTriggerSet(std::string_view name) const { return isTriggerSet(stringToHash(name)); }
    [[nodiscard]] bool isTriggerSet(int id) const;
    /// Resets the trigger and says whether it was set (for whoever acts on it).
    [[nodiscard]] bool consumeTrigger(std::string_view name) { return consumeTrigger(stringToHash(name)); }
    [[nodiscard]] bool consumeTrigger(int id);
    [[nodiscard]] bool hasParameter(int id) const { return findParameter(id) != nullptr; }

    void advance(float deltaTime) override;

private:
    struct Parameter {
        int id;
        const AnimatorParameterDefinition* definition;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
    };
    struct Playback {
        const AnimationStateDefinition* state = nullptr;
        float time = 0.0f;  // normalised, without the cycle offset
    };
    struct Layer {
        Playback current;
        Playback next;  // the state a cross-fade goes to
        float fadeDuration = 0.0f;  // seconds
        float fadeElapsed = 0.0f;
    };

    /// "[Animator::<operation>] <object> has no <missing>."
    void warn(const char* operation, const std::string& missing) const;
    [[nodiscard]] const Parameter* findParameter(int id) const;
    Parameter* findParameter(int id, AnimatorParameterType type, const char* operation);
    const Parameter* findParameter(int id, AnimatorParameterType type, const char* operation) const;
    /// The state and the layer it belongs to, or null (logged) when there is none.
    const AnimationStateDefinition* findState(int stateNameHash, int& layer, const char* operation) const;
    AnimatorStateInfo info(const Playback& playback) const;
    [[nodiscard]] bool holds(const AnimatorConditionDefinition& condition) const;
    /// Fires the layer's first transition that holds, consuming its triggers.
    void takeTransition(int layer);
    void startFade(Layer& layer, const AnimationStateDefinition& state, float normalizedDuration,
                   float normalizedTimeOffset, float normalizedTransitionTime);
    void advance(Playback& playback, float deltaTime) const;

    std::shared_ptr<const AnimatorControllerDefinition> _controller;
    std::vector<Layer> _layers;
    std::vector<Parameter> _parameters;
    float _speed = 1.0f;
};

}  // namespace engine
