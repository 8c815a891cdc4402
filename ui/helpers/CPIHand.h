#pragma once
// An on-screen hand cursor that trails the pointer and squeezes while it is pressed.

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace Vexlo {

class CPIHand : public engine::Component {
public:
    /// Scale while the pointer is down.
    float scaleOnPress = 0.8f;
    /// Pixels per second.
    float maxSpeed = 5000.0f;

    void update() override;

    ENGINE_REFLECT(CPIHand, "Vexlo.CPIHand", engine::Component, scaleOnPress, maxSpeed)
};

}  // namespace Vexlo
