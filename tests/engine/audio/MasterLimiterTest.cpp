// The master's limiter: quiet mixes pass untouched, loud ones stay under the ceiling with their
// shape kept (turned down, not clipped), and the gain recovers smoothly after a peak.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/MasterLimiter.h"

namespace {

using engine::MasterLimiter;

constexpr int kRate = 44100;
/// The ceiling, give or take the float rounding of the gain.
const float kCeilingWithRounding = MasterLimiter::ceiling() * 1.000001f;

/// Interleaved stereo: a sine of `amplitude` on both channels (the right one scaled by `right`).
std::vector<float> stereoSine(float hz, float seconds, float amplitude, float right = 1.0f) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
        out[2 * i] = v;
        out[2 * i + 1] = v * right;
    }
    return out;
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

/// Normalised correlation of the left channels from frame `from` on: 1 for the same shape.
double shapeLikeness(const std::vector<float>& a, const std::vector<float>& b, size_t from) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = from * 2; i < a.size(); i += 2) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST(MasterLimiterTest, TheCurveIsUnchangedBelowTheKneeAtTheCeilingAboveAndSmoothBetween) {
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{-40.0f, -40.0f}, Case{-3.0f, -3.0f}, Case{-1.0f, -1.5f}, Case{1.0f, -1.0f},
                         Case{6.0f, -1.0f}, Case{40.0f, -1.0f}})
        EXPECT_NEAR(MasterLimiter::outputLevelDb(c.in), c.out, 1e-4f) << c.in;
    // Rising, never above the ceiling, and without a step anywhere across the knee.
    float previous = MasterLimiter::outputLevelDb(-10.0f);
    for (float in = -9.99f; in < 10.0f; in += 0.01f) {
        const float out = MasterLimiter::outputLevelDb(in);
        EXPECT_GE(out, previous - 1e-5f) << in;
        EXPECT_LE(out - previous, 0.0101f) << in;
        EXPECT_LE(out, MasterLimiter::kCeilingDb + 1e-5f) << in;
        previous = out;
    }
}

TEST(MasterLimiterTest, AQuietMixPassesUnchanged) {
    const std::vector<float> quiet = stereoSine(440.0f, 0.5f, 0.5f);
    std::vector<float> out = quiet;
    MasterLimiter limiter(kRate);
    limiter.process(out.data(), static_cast<int64_t>(out.size() / 2));
    EXPECT_EQ(out, quiet);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(MasterLimiterTest, ALoudMixStaysUnderTheCeilingAndKeepsItsShape) {
    const std::vector<float> loud = stereoSine(440.0f, 1.0f, 2.0f);  // 6 dB over full scale
    std::vector<float> limited = loud;
    MasterLimiter limiter(kRate);
    limiter.process(limited.data(), static_cast<int64_t>(limited.size() / 2));
    EXPECT_LE(peakOf(limited), kCeilingWithRounding);
    EXPECT_GT(peakOf(limited), 0.8f * MasterLimiter::ceiling());  // turned down, not silenced

    // Clipping at the ceiling flattens the tops of the wave; the limiter scales the whole wave.
    std::vector<float> clipped = loud;
    for (float& s : clipped) s = std::clamp(s, -MasterLimiter::ceiling(), MasterLimiter::ceiling());
    const size_t settled = kRate / 10;
    EXPECT_LT(shapeLikeness(loud, clipped, settled), 0.99);  // the measure tells clipping apart
    EXPECT_GT(shapeLikeness(loud, limited, settled), 0.999);
    const auto atCeiling = static_cast<size_t>(std::count_if(limited.begin(), limited.end(), [](float s) {
        return std::abs(s) >= 0.99f * MasterLimiter::ceiling();
    }));
    EXPECT_LT(atCeiling, limited.size() / 5);  // a sine spends 9 % of its time within 1 % of its crest
}

TEST(MasterLimiterTest, AfterAPeakTheGainComesBackSmoothly) {
    MasterLimiter limiter(kRate);
    std::vector<float> burst = stereoSine(440.0f, 0.1f, 2.0f);
    limiter.process(burst.data(), static_cast<int64_t>(burst.size() / 2));
    const float lowest = limiter.gain();
    EXPECT_LT(lowest, 0.5f);

    std::vector<float> quiet = stereoSine(440.0f, 0.6f, 0.3f);
    float previous = lowest;
    float largestRise = 0.0f;
    for (size_t i = 0; i < quiet.size() / 2; ++i) {
        limiter.process(&quiet[2 * i], 1);
        largestRise = std::max(largestRise, limiter.gain() - previous);
        previous = limiter.gain();
    }
    EXPECT_EQ(limiter.gain(), 1.0f);  // recovered within the quiet part
    EXPECT_LT(largestRise, 0.002f);   // a glide, not a jump
}

TEST(MasterLimiterTest, BothChannelsShareTheGain) {
    const std::vector<float> input = stereoSine(440.0f, 0.2f, 2.0f, 0.1f);  // loud left, quiet right
    std::vector<float> out = input;
    MasterLimiter limiter(kRate);
    limiter.process(out.data(), static_cast<int64_t>(out.size() / 2));
    for (size_t i = 1000; i < input.size() / 2; i += 997) {
        if (std::abs(input[2 * i]) < 0.1f) continue;
        EXPECT_NEAR(out[2 * i + 1] / input[2 * i + 1], out[2 * i] / input[2 * i], 1e-4f) << i;
    }
}

}  // namespace
