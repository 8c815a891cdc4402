/*
 * Turns clamped linear progress into eased progress with one closed formula per curve and keeps no
 * state.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The usual overshoot of the back curves (about 10 percent).
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InExpo:
            // 2^-10 is about 0.001, so without this test the curve would not start at 0; OutExpo
            // guards its end likewise.
            return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // u runs from -1 to 0; at t = 0 the bracket is -2.70158 + 1.70158 = -1, which gives 0.
            return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
        }
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutQuad:
            return t * (2.0f - t);
    }
    return t;
}

}  // namespace engine
