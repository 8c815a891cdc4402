#pragma once
// The limiter on the master of a mix: it keeps the sum of every voice under full scale without
// clipping it. A sample below the knee passes unchanged. A louder peak lowers the gain at once,
// bent by a soft knee so the gain starts to fall a little before the ceiling; afterwards the
// gain comes back smoothly over the release time. Both channels share one gain, so a sound keeps
// its place between them. No sample leaves louder than the ceiling.

#include <cstdint>

namespace engine {

class MasterLimiter {
public:
    /// No sample leaves louder than this (decibels of full scale).
    static constexpr float kCeilingDb = -1.0f;
    /// Width of the soft knee, centred on the ceiling: below kCeilingDb - kKneeDb / 2 nothing
    /// changes.
    static constexpr float kKneeDb = 4.0f;
    /// Time constant of the gain's recovery after a peak.
    static constexpr float kReleaseSeconds = 0.08f;

    explicit MasterLimiter(int sampleRate);

    /// Limits `frames` interleaved stereo frames in place.
    void process(float* stereo, int64_t frames);
    /// The gain the last frame got (1 while nothing is limited).
    [[nodiscard]] float gain() const { return _gain; }

    /// The level a steady peak of `inputDb` leaves at: unchanged below the knee, the ceiling
    /// above it, a smooth bend between.
    [[nodiscard]] static float outputLevelDb(float inputDb);
    /// Linear amplitude of the ceiling.
    [[nodiscard]] static float ceiling();

private:
    float _release;
    /// The peak the gain follows: jumps up to a louder sample, decays over the release time.
    float _envelope = 0.0f;
    float _gain = 1.0f;
};

}  // namespace engine
