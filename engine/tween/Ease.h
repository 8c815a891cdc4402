#pragma once
// Easing curves: progress t in [0, 1] to eased progress (the back curves overshoot).
// Inline: every running tween evaluates its curve once a frame.

#include <algorithm>
#include <cmath>

namespace engine {

/// OutQuad is the default of every tween.
enum class Ease { Linear, InExpo, OutExpo, OutBack, InBack, OutCirc, OutCubic, OutQuad };

namespace ease_detail {
// The usual overshoot of the back curves (about 10 percent).
constexpr float kBackOvershoot = 1.70158f;
}  // namespace ease_detail

/// The eased value of `t`; t is clamped to [0, 1] and every curve gives 0 at 0 and 1 at 1.
[[gnu::always_inline]] inline float evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InExpo:
            return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((ease_detail::kBackOvershoot + 1.0f) * u + ease_detail::kBackOvershoot);
        }
        case Ease::InBack:
            return t * t * ((ease_detail::kBackOvershoot + 1.0f) * t - ease_detail::kBackOvershoot);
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
