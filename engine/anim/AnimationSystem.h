#pragma once
// Advances animation components in the engine's Animate phase.
//
// The registry is a service of the running engine (Engine::service), made on first use: the first
// component that registers creates it, and creating it adds the one frame system to that engine.
// Registry and system go away with the engine, so every engine has exactly one of each.
// Components register while enabled and leave when disabled or destroyed, so a disabled
// component is frozen.

#include <cstddef>

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

/// A component that the animation system advances every frame while it is enabled.
class AnimatedComponent : public Component {
public:
    /// Called in the Animate phase with the frame's scaled delta time in seconds.
    virtual void advance(float deltaTime) = 0;

    void onEnable() override;
    void onDisable() override;
};

class AnimationSystem {
public:
    /// Order of the system within the Animate phase: after tweens (order 0), as the frame lists them.
    static constexpr int kOrder = 10;

    static void add(AnimatedComponent& component);
    static void remove(AnimatedComponent& component);
    /// Components registered in the running engine.
    static std::size_t registeredCount();
    /// True once the running engine has the system.
    static bool isInstalled();
};

}  // namespace engine
