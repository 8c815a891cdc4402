#pragma once
// Counts frames: one more for every frame the component runs.

#include <cstdint>

#include "core/BaseSingleton.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

class FrameCounter : public BaseSingleton<FrameCounter> {
    using Base = BaseSingleton<FrameCounter>;

public:
    static inline int32_t frameCount = 0;
    void update() override { ++frameCount; }
    ENGINE_REFLECT(FrameCounter, "Vexlo.FrameCounter", Base)
};

}  // namespace Vexlo
