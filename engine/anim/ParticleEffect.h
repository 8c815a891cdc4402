#pragma once
// A particle effect that game code plays (muzzle flashes, hits). This is its model and timing; a
// renderer draws it from `isPlaying`, `time` and `flashStrength`.

#include "engine/anim/AnimationSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class ParticleEffect : public AnimatedComponent {
public:
    /// Seconds one play lasts; 1 by default.
    float duration = 1.0f;
    /// A looping effect plays until stopped.
    bool loop = false;
    /// Colour of the burst's sparks; they fade out over the duration.
    Color color{1.0f, 0.8f, 0.3f, 1.0f};
    /// World units the sparks fly out to.
    float radius = 0.8f;
    /// World units of a white flash at the burst's centre as each play begins; 0 draws none.
    float flashRadius = 0.0f;
    /// Seconds the flash takes to fade out.
    float flashSeconds = 0.08f;

    /// Starts the effect from its beginning, also while it plays; every call counts.
    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return _playing; }
    /// Seconds since the last play began (scaled time, frozen while disabled).
    [[nodiscard]] float time() const { return _time; }
    /// Number of play calls since creation.
    [[nodiscard]] int playCount() const { return _playCount; }
    /// The flash's brightness now: 1 as a play begins, down to 0 once `flashSeconds` have passed
    /// (only the first pass of a looping effect flashes); 0 when stopped or without a flash.
    [[nodiscard]] float flashStrength() const;

    void advance(float deltaTime) override;

    ENGINE_REFLECT(ParticleEffect, "engine.ParticleEffect", AnimatedComponent, duration, loop, color, radius, flashRadius,
                   flashSeconds)

private:
    bool _playing = false;
    float _time = 0.0f;
    int _playCount = 0;
};

}  // namespace engine
