#pragma once
// Makes a moving hint read as a drag in a single glance: dots follow a moving UI element (the
// start tutorial's hand, whose pivot is its fingertip) at the places it passed a moment ago, and
// the element leans back against the way it moves, as a finger does when it drags. It only
// reads the element's position; whatever moves it (the tutorial's swing) keeps doing so.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class SwipeTrail : public engine::Component {
public:
    /// The element followed; its local position is read in its parent's space, the dots' too.
    engine::Ref<engine::RectTransform> _target;
    /// Nearest first: dot k sits where the target was (k + 1) × `_spacing` seconds ago.
    std::vector<engine::Ref<engine::RectTransform>> _dots;
    float _spacing = 0.05f;
    /// Degrees the target leans at `_leanSpeed` (canvas units a second) or faster.
    float _lean = 12.0f;
    float _leanSpeed = 800.0f;

    void lateUpdate() override;

    /// Where the target was at game time `time` (between recorded frames: in a straight line;
    /// before the first: the oldest place kept).
    [[nodiscard]] engine::Vector3 positionAt(float time) const;

private:
    struct Sample {
        float time = 0.0f;
        engine::Vector3 position{0.0f};
    };
    void record(float time, const engine::Vector3& position);
    /// The `age`-th sample back from the newest (0: the newest).
    [[nodiscard]] const Sample& back(std::size_t age) const;

    /// About a second of frames at 60 a second: more than the longest trail needs.
    std::array<Sample, 64> _samples{};
    std::size_t _newest = 0;
    std::size_t _count = 0;

public:
    ENGINE_REFLECT(SwipeTrail, "SwipeTrail", engine::Component, _target, _dots, _spacing, _lean, _leanSpeed)
};
