#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kKneeStartDb = MasterLimiter::kCeilingDb - MasterLimiter::kKneeDb / 2.0f;

float toDb(float amplitude) { return 20.0f * std::log10(amplitude); }
float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace

MasterLimiter::MasterLimiter(int sampleRate)
    : _release(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

float MasterLimiter::ceiling() { return fromDb(kCeilingDb); }

float MasterLimiter::outputLevelDb(float inputDb) {
    if (inputDb <= kKneeStartDb) return inputDb;
    if (inputDb >= kCeilingDb + kKneeDb / 2.0f) return kCeilingDb;
    // The quadratic knee of an infinite ratio: its slope falls from 1 to 0 across the knee.
    const float over = inputDb - kKneeStartDb;
    return inputDb - over * over / (2.0f * kKneeDb);
}

void MasterLimiter::process(float* stereo, int64_t frames) {
    static const float kneeStart = fromDb(kKneeStartDb);
    for (int64_t i = 0; i < frames; ++i) {
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        // The envelope never sits below the frame's peak, and the gain of the envelope keeps it
        // under the ceiling, so the frame does too.
        _envelope = std::max(std::max(std::abs(left), std::abs(right)), _envelope * _release);
        _gain = _envelope <= kneeStart ? 1.0f : fromDb(outputLevelDb(toDb(_envelope)) - toDb(_envelope));
        left *= _gain;
        right *= _gain;
    }
}

}  // namespace engine
