#pragma once
// Keeps a thrown grenade facing its direction of flight.
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class Louncher : public engine::Component {
public:
    /// The position in the previous frame.
    engine::Vector3 lastPos{0.0f};

    void update() override;

    ENGINE_REFLECT(Louncher, "Louncher", engine::Component, lastPos)
};
