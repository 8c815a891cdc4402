/*
 * Runs an effect's clock: play restarts it, advance moves it on and ends a non-looping effect once
 * duration is reached, and stop leaves the time where it stands.
 */
#include "engine/anim/ParticleEffect.h"

#include "engine/reflect/ReflectDefine.h"

namespace engine {

void ParticleEffect::play() {
    ++_playCount;
    _playing = true;
    _time = 0.0f;
}

void ParticleEffect::stop() { _playing = false; }

float ParticleEffect::flashStrength() const {
    // At 0.02 of 0.08 seconds the strength is 0.75; the guards also keep the division from a zero
    // flashSeconds.
    if (!_playing || flashRadius <= 0.0f || flashSeconds <= 0.0f || _time >= flashSeconds) return 0.0f;
    return 1.0f - _time / flashSeconds;
}

void ParticleEffect::advance(float deltaTime) {
    if (!_playing) return;
    _time += deltaTime;
    if (!loop && _time >= duration) _playing = false;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::ParticleEffect)
