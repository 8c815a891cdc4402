#pragma once
// Easing curves: progress t in [0, 1] to eased progress (the back curves overshoot).

namespace engine {

/// OutQuad is the default of every tween.
enum class Ease { Linear, InExpo, OutExpo, OutBack, InBack, OutCirc, OutCubic, OutQuad };

/// The eased value of `t`; t is clamped to [0, 1] and every curve gives 0 at 0 and 1 at 1.
float evaluate(Ease ease, float t);

}  // namespace engine
