#pragma once
// What an animation controller is made of: layers of named states, their transitions and typed
// parameters. These are plain reflected records: a data asset loader fills them from JSON through
// engine::overwriteFromJson(AnimatorControllerDefinition::staticType(), ...), with members named
// as the fields and enumerations as integers. Code and tests write them with designated
// initializers.

#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace engine {

struct AnimationStateDefinition {
    std::string name{};
    /// Seconds of one pass at speed 1; a state of length 0 is at its end at once.
    float length = 1.0f;
    bool loop = false;
    /// Multiplies the playback speed of this state.
    float speed = 1.0f;
    /// Name of a float parameter that multiplies `speed` as well (e.g. "speedMultiplier"); empty for none.
    std::string speedParameter{};
    /// Name of a float parameter added to the state's normalised time (e.g. "cycleOffset"); empty for none.
    std::string cycleOffsetParameter{};
    ENGINE_REFLECT_STRUCT(AnimationStateDefinition, "engine.AnimationStateDefinition", name, length, loop, speed,
                          speedParameter, cycleOffsetParameter)
};

enum class AnimatorConditionMode {
    If,        ///< bool or trigger set
    IfNot,     ///< bool not set
    Greater,   ///< float or integer above the threshold
    Less,      ///< float or integer below the threshold
    Equals,    ///< integer equal to the threshold
    NotEqual,  ///< integer not equal to the threshold
};

struct AnimatorConditionDefinition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    ENGINE_REFLECT_STRUCT(AnimatorConditionDefinition, "engine.AnimatorConditionDefinition", parameter, mode, threshold)
};

/// A move between states that the controller makes by itself when all its conditions hold (and
/// the exit time, if any, has come). Triggers in the conditions are consumed when it fires.
struct AnimatorTransitionDefinition {
    /// The source state; empty means any state other than `to`.
    std::string from{};
    std::string to{};
    std::vector<AnimatorConditionDefinition> conditions{};
    /// Normalised time of the source state from which the transition may fire; negative for none.
    float exitTime = -1.0f;
    /// Cross-fade length as a share of the source state's length; 0 switches at once.
    float duration = 0.0f;
    ENGINE_REFLECT_STRUCT(AnimatorTransitionDefinition, "engine.AnimatorTransitionDefinition", from, to, conditions,
                          exitTime, duration)
};

struct AnimatorLayerDefinition {
    std::string name{};
    std::vector<AnimationStateDefinition> states{};
    /// The state the layer starts in; empty means the first state.
    std::string defaultState{};
    /// Checked in order after each advance, while the layer is not fading; the first that holds fires.
    std::vector<AnimatorTransitionDefinition> transitions{};
    ENGINE_REFLECT_STRUCT(AnimatorLayerDefinition, "engine.AnimatorLayerDefinition", name, states, defaultState,
                          transitions)
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDefinition {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    /// Initial value of a bool parameter; triggers always start reset.
    bool defaultBool = false;
    ENGINE_REFLECT_STRUCT(AnimatorParameterDefinition, "engine.AnimatorParameterDefinition", name, type, defaultFloat,
                          defaultInt, defaultBool)
};

struct AnimatorControllerDefinition {
    std::string name{};
    std::vector<AnimatorLayerDefinition> layers{};
    std::vector<AnimatorParameterDefinition> parameters{};
    ENGINE_REFLECT_STRUCT(AnimatorControllerDefinition, "engine.AnimatorControllerDefinition", name, layers, parameters)
};

}  // namespace engine
