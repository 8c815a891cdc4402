/*
 * Checks the clock, play count and flash of a particle effect component. Tests set its public
 * fields, start or stop it, advance the engine by short frames and read back its state. Starting
 * resets the clock and the flash but adds to the play count, while stopping leaves the count
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleEffect.h"
#include "tests/support/EngineFixture.h"

namespace {

class ParticleEffectTest : public testing_support::EngineFixture {
protected:
    engine::ParticleEffect& makeEffect() {
        auto& effect = makeObject("MuzzleFlash").addComponent<engine::ParticleEffect>();
        // Two quarter-second frames reach this duration exactly.
        effect.duration = 0.5f;
        return effect;
    }
};

TEST_F(ParticleEffectTest, EveryPlayCountsAndRestartsTheEffect) {
    auto& effect = makeEffect();
    EXPECT_EQ(effect.playCount(), 0);
    EXPECT_FALSE(effect.isPlaying());
    effect.play();
    step(1, 0.25f);
    // The second play comes halfway through. Without a restart the effect would end with the next
    // frame; with it, the effect is still playing at 0.25 and ends at 0.5.
    effect.play();
    EXPECT_EQ(effect.playCount(), 2);
    EXPECT_FLOAT_EQ(effect.time(), 0.0f);
    step(1, 0.25f);
    EXPECT_TRUE(effect.isPlaying());
    step(1, 0.25f);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, ALoopingEffectPlaysUntilStopped) {
    auto& effect = makeEffect();
    effect.loop = true;
    effect.play();
    step(4, 0.25f);
    EXPECT_TRUE(effect.isPlaying());
    // The clock of a looping effect is not wrapped at the duration: four frames read 1.0, twice
    // the 0.5 second length.
    EXPECT_FLOAT_EQ(effect.time(), 1.0f);
    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.playCount(), 1);
}

TEST_F(ParticleEffectTest, APlayFlashesAtFullStrengthAndTheFlashEndsAfterItsTime) {
    auto& effect = makeEffect();
    effect.flashRadius = 0.5f;
    effect.flashSeconds = 0.1f;
    EXPECT_FLOAT_EQ(effect.flashStrength(), 0.0f);
    effect.play();
    EXPECT_FLOAT_EQ(effect.flashStrength(), 1.0f);
    step(1, 0.05f);
    // The flash fades linearly, so 0.05 of 0.1 seconds leaves half. The tolerance is there because
    // neither number is exact in binary.
    EXPECT_NEAR(effect.flashStrength(), 0.5f, 1e-4f);
    // This brings the time to 0.11 seconds, past the flash but far from the effect's 0.5 seconds;
    // the strength must stop at 0 and not go negative.
    step(1, 0.06f);
    EXPECT_FLOAT_EQ(effect.flashStrength(), 0.0f);
    EXPECT_TRUE(effect.isPlaying()) << "the sparks go on after the flash";
    effect.play();  // the next hit flashes again
    EXPECT_FLOAT_EQ(effect.flashStrength(), 1.0f);
    effect.stop();
    EXPECT_FLOAT_EQ(effect.flashStrength(), 0.0f);

    auto& plain = makeEffect();  // no flash radius: sparks only
    plain.play();
    EXPECT_FLOAT_EQ(plain.flashStrength(), 0.0f);
}

TEST_F(ParticleEffectTest, ADisabledEffectIsFrozen) {
    auto& effect = makeEffect();
    effect.play();
    effect.setEnabled(false);
    // One second is twice the duration, so an effect that kept running would have ended.
    step(4, 0.25f);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_FLOAT_EQ(effect.time(), 0.0f);
}

}  // namespace
