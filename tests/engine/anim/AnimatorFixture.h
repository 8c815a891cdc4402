/*
 * Supplies a ready controller and a fixture that puts it on a new scene object, for the animator
 * tests to share. The controller has no transitions, so states change through direct calls unless
 * a test adds its own before handing it over.
 */
#pragma once
// An animator on a scene object with a small two-layer controller.

#include "engine/anim/Animator.h"
#include "tests/support/EngineFixture.h"

namespace anim_test {

// Builds a new definition on each call and returns it by value, so a test may edit its copy
// without affecting others.
inline engine::AnimatorControllerDefinition heroController() {
    using engine::AnimatorParameterType;
    // Designated initialisers must follow the declaration order of the members, and those left out
    // take their defaults. The state lengths are chosen to differ, which lets a test tell which
    // state a normalised time was measured against.
    return {
        .name = "Hero",
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle", .length = 1.0f, .loop = true},
                               {.name = "Run",
                                .length = 0.5f,
                                .loop = true,
                                .speedParameter = "speedMultiplier",
                                .cycleOffsetParameter = "cycleOffset"},
                               {.name = "Die", .length = 2.0f, .loop = false}},
                    .defaultState = "Idle"},
                   {.name = "Upper",
                    .states = {{.name = "Relaxed", .length = 1.0f, .loop = true}, {.name = "Aim", .length = 0.5f}},
                    .defaultState = "Relaxed"}},
        .parameters = {{.name = "speedMultiplier", .type = AnimatorParameterType::Float, .defaultFloat = 1.0f},
                       {.name = "cycleOffset", .type = AnimatorParameterType::Float},
                       {.name = "Run", .type = AnimatorParameterType::Bool},
                       {.name = "Ammo", .type = AnimatorParameterType::Int, .defaultInt = 3},
                       {.name = "Shoot", .type = AnimatorParameterType::Trigger}},
    };
}

class AnimatorFixture : public testing_support::EngineFixture {
protected:
    // A quarter is exact in binary floating point, so adding up frames brings no rounding error.
    static constexpr float kQuarter = 0.25f;

    // The object's name matters to callers that compare log text, because the animator's warnings
    // include it.
    engine::Animator& makeAnimator(const std::string& name = "Hero") {
        auto& animator = makeObject(name).addComponent<engine::Animator>();
        animator.setController(heroController());
        return animator;
    }
};

}  // namespace anim_test
