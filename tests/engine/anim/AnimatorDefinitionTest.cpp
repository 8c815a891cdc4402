/*
 * Checks that animation data can be written as JSON and filled in by member name through
 * reflection. One test reads a whole controller document into a definition, inspects it, then
 * hands it to a live animator to show that the loaded data drives a transition. The other
 * overwrites two fields of a particle effect component in place.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/reflect/Json.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

class AnimatorDefinitionTest : public testing_support::EngineFixture {};

// The shape a data asset document gives a controller.
constexpr const char* kControllerDocument = R"({
  "name": "Bot",
  "layers": [{
    "name": "Base",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 1.5, "loop": true},
      {"name": "Run", "length": 0.5, "loop": true, "speedParameter": "speedMultiplier"}
    ],
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": 0}], "duration": 0.25}
    ]
  }],
  "parameters": [
    {"name": "Run", "type": 2},
    {"name": "speedMultiplier", "type": 0, "defaultFloat": 1}
  ]
})";

TEST_F(AnimatorDefinitionTest, AControllerLoadsFromItsJsonDocument) {
    engine::AnimatorControllerDefinition definition;
    engine::overwriteFromJsonText(engine::AnimatorControllerDefinition::staticType(), &definition, kControllerDocument);

    // Sizes are asserted before indexing, since an out-of-range index into an empty vector would
    // be undefined behaviour and not a readable failure.
    ASSERT_EQ(definition.layers.size(), 1u);
    const auto& layer = definition.layers[0];
    ASSERT_EQ(layer.states.size(), 2u);
    EXPECT_FLOAT_EQ(layer.states[0].length, 1.5f);
    EXPECT_TRUE(layer.states[1].loop);
    EXPECT_EQ(layer.states[1].speedParameter, "speedMultiplier");
    EXPECT_FLOAT_EQ(layer.states[1].speed, 1.0f);  // absent members keep their defaults
    ASSERT_EQ(layer.transitions.size(), 1u);
    // Enumerations are stored as numbers: mode 0 in the document reads as If here, and parameter
    // type 2 reads as Bool below.
    EXPECT_EQ(layer.transitions[0].conditions[0].mode, AnimatorConditionMode::If);
    // The document gives no exitTime, so the member keeps its negative default.
    EXPECT_FLOAT_EQ(layer.transitions[0].exitTime, -1.0f);
    EXPECT_EQ(definition.parameters[0].type, AnimatorParameterType::Bool);

    auto& animator = makeObject("Bot").addComponent<engine::Animator>();
    animator.setController(definition);
    animator.setBool("Run", true);
    // One frame is enough to start the fade but not to finish it: a quarter of Idle's 1.5 seconds
    // is 0.375 seconds, longer than the 0.25 second frame.
    step(1, 0.25f);
    EXPECT_TRUE(animator.isInTransition(0));
    EXPECT_EQ(animator.nextStateInfo(0).name, "Run");
}

TEST_F(AnimatorDefinitionTest, ParticleEffectFieldsAreAuthoredByName) {
    auto& effect = makeObject("Hit").addComponent<engine::ParticleEffect>();
    engine::overwriteFromJsonText(effect, R"({"duration": 0.2, "loop": true})");
    EXPECT_FLOAT_EQ(effect.duration, 0.2f);
    EXPECT_TRUE(effect.loop);
}

}  // namespace
